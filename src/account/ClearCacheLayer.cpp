/*
 * Fills the shared confirmation popup with the question about clearing the picture cache and adds
 * an explanatory text below it. Confirm deletes the folder and reports the result, while Cancel
 * deletes nothing; both then lead back to the settings.
 */
#include "account/ClearCacheLayer.h"

#include "account/AccountWidgets.h"
#include "account/SettingLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kIntroColour{153, 153, 153, 255};

}  // namespace

ClearCacheLayer* ClearCacheLayer::create() {
    return engine::createAutoreleased<ClearCacheLayer>();
}

bool ClearCacheLayer::init() {
    // The last value, a message width of 0, leaves the message without set dimensions.
    if (!ConfirmationLayer::init(
            {"window-wipe-cn.png", "window-wipe-en.png", "ConfirmClearCache", kMessageY, 0.0f})) {
        return false;
    }
    setName(kName);
    // Must follow the base init, which creates the message and the window used here.
    addIntro();
    return true;
}

void ClearCacheLayer::addIntro() {
    const engine::Label* message = getMessage();
    engine::Label* intro =
        AccountWidgets::label(AccountWidgets::text("ClearCacheIntro"), kIntroSize, kIntroColour);
    intro->setAnchorPoint({0.5f, 1.0f});
    // Half the height is subtracted because the message's position is taken as its centre. With
    // the message at 290 and a height of 40, its lower edge is at 270 and the intro, anchored at
    // its top edge, starts at 260.
    const float messageBottom = message->getPosition().y - message->getContentSize().height / 2.0f;
    intro->setPosition(message->getPosition().x, messageBottom - kIntroGap);
    intro->setName("Intro");
    getWindow()->addChild(intro);
}

bool ClearCacheLayer::clearPictureCache() {
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const std::string folder = Server::getPlayerImageFolder();
    // A missing folder counts as success and skips the removal, so clearing twice in a row reports
    // success both times.
    return !files.isDirectoryExist(folder) || files.removeDirectory(folder);
}

void ClearCacheLayer::confirmBtnTouchUpInside(engine::Ref* /*sender*/,
                                              engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    const char* key = clearPictureCache() ? "ClearCacheOK" : "ClearCacheFailed";
    CommonUtils::showMsg(AccountWidgets::text(key), kMessageSeconds, {});
    // The settings return after a failed removal as well; only the message differs.
    SettingLayer::reopenInPlaceOf(this);
}

void ClearCacheLayer::closeBtnTouchUpInside(engine::Ref* /*sender*/,
                                            engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    SettingLayer::reopenInPlaceOf(this);
}
