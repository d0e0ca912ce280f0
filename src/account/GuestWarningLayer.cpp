/*
 * Builds the guest warning popup and runs an exchangeable sign-in when it is confirmed. Both
 * factories end in `init`, and the second one replaces the default action before the popup is
 * handed out.
 */
#include "account/GuestWarningLayer.h"

#include "account/AccountSceneFlow.h"
#include "account/AccountWidgets.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

GuestWarningLayer* GuestWarningLayer::create() {
    return engine::createAutoreleased<GuestWarningLayer>();
}

GuestWarningLayer* GuestWarningLayer::create(std::function<void()> signIn) {
    GuestWarningLayer* layer = create();
    if (layer != nullptr) {
        layer->signIn_ = std::move(signIn);
    }
    return layer;
}

void GuestWarningLayer::signInAsGuest() {
    CommonUtils::showNetworkMask();
    Server::changePassport(PassportType::Guest, CommonUtils::getDeviceUID(), "", "",
                           &AccountSceneFlow::accountChanged);
}

bool GuestWarningLayer::init() {
    if (!ConfirmationLayer::init({"window-guest-cn.png", "window-guest-en.png", "GuestSigninIntro",
                                  kMessageY, kWindowWidth - kMessageMargins})) {
        return false;
    }
    setName(kName);
    return true;
}

void GuestWarningLayer::confirmBtnTouchUpInside(engine::Ref* /*sender*/,
                                                engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // The popup stays open on this refusal, so the player can press Confirm again once the server
    // time is known.
    if (Server::getServerTime() < 1) {
        CommonUtils::showMsg(AccountWidgets::text("NeedServer"), kMessageSeconds, {});
        return;
    }
    // Runs before the removal because the function object is a member: removing the popup may
    // destroy it.
    signIn_();
    removeFromParentAndCleanup(true);
}
