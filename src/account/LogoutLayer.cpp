/*
 * Asks for confirmation and then either forgets the account or returns to the settings.
 */
#include "account/LogoutLayer.h"

#include "account/AccountSceneFlow.h"
#include "account/SettingLayer.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

LogoutLayer* LogoutLayer::create() {
    return engine::createAutoreleased<LogoutLayer>();
}

bool LogoutLayer::init() {
    // A width of 0 lets the message run without wrapping.
    if (!ConfirmationLayer::init(
            {"window-logout-cn.png", "window-logout-en.png", "ConfirmLogout", kMessageY, 0.0f})) {
        return false;
    }
    setName(kName);
    return true;
}

void LogoutLayer::confirmBtnTouchUpInside(engine::Ref* /*sender*/,
                                          engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // The mask must go up before the change: the callback that removes it runs at once, and in the
    // reverse order the mask would stay.
    CommonUtils::showNetworkMask();
    // An empty account: the ID code is cleared and success comes at once, without a request.
    Server::changePassport(PassportType::Guest, "", "", "", [](bool ok) {
        CommonUtils::removeNetworkMask();
        // The callback captures nothing, so it does not depend on this popup; on failure only the
        // mask goes.
        if (ok) {
            AccountSceneFlow::showSignedOut();
        }
    });
}

void LogoutLayer::closeBtnTouchUpInside(engine::Ref* /*sender*/,
                                        engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    SettingLayer::reopenInPlaceOf(this);
}
