/*
 * Shows the login buttons and drives one login attempt at a time through `phase_`. A Facebook
 * login goes from the button to `onLogin`, then through the name answer and the picture answer to
 * the account change; a guest login goes from the warning popup straight to that change.
 * `startAttempt` comes first on each accepted press and on a timeout, and its counter goes into
 * the Graph tags, which is how late answers are told apart. The scene hears the social-login
 * service only between the end of its enter transition and the start of its exit transition.
 */
#include "account/LoginScene.h"

#include <array>
#include <utility>

#include "account/AccountSceneFlow.h"
#include "account/AccountWidgets.h"
#include "account/GuestWarningLayer.h"
#include "account/SocialProfileReader.h"
#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/social/SocialLogin.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kBackground{44, 35, 44, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kGuestGrey{153, 153, 153, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Rect kButtonInsets{29.0f, 39.0f, 2.0f, 2.0f};
constexpr float kButtonHeight = 80.0f;
constexpr float kChineseButtonWidth = 500.0f;
constexpr float kButtonWidth = 580.0f;
constexpr float kLabelSize = 36.0f;
constexpr float kOutlineWidth = 2.0f;
// The last index of `kButtonYs`, which puts the guest button at 80.
constexpr int kGuestRow = 3;

std::string text(const char* key) {
    return AccountWidgets::text(key);
}

engine::Label* buttonLabel(const char* key, const engine::Color4B& color,
                           const engine::Color4B& outline) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text(key), CommonUtils::getSystemFont(false, SystemFontWeight::Medium), kLabelSize);
    label->setTextColor(color);
    label->enableOutline(outline, kOutlineWidth);
    label->setName(LoginScene::kLabelName);
    return label;
}

}  // namespace

// Until `autorelease` the scene belongs to this function alone, so a failed `init` deletes it
// directly.
LoginScene* LoginScene::create() {
    auto* scene = new LoginScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LoginScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    // The sheet must be loaded before the title and the buttons, which look up their frames by
    // name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    addChild(engine::LayerColor::create(kBackground));
    addTitle();
    addButtons();
    return true;
}

void LoginScene::addTitle() {
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(
        AccountWidgets::languageFrame("login-title-cn.png", "login-title-en.png"));
    // Without its frame the scene goes on without a title, and `init` still succeeds.
    if (title == nullptr) {
        return;
    }
    title->setName(kTitleName);
    title->setAnchorPoint({0.5f, 0.0f});
    title->setPosition(getContentSize().width / 2, kTitleY);
    addChild(title);
}

void LoginScene::addButtons() {
    static constexpr std::array<ButtonLook, 3> kServices{{
        {kFacebookTag, kFacebookButtonName, "login-btn-fb.png", "Facebook", {29, 53, 102, 255}},
        {kWechatTag, kWechatButtonName, "login-btn-wechat.png", "Wechat", {0, 115, 8, 255}},
        {kQQTag, kQQButtonName, "login-btn-qq.png", "QQ", {0, 91, 140, 255}},
    }};
    // From the top: Facebook, WeChat, QQ in English; WeChat, QQ, Facebook in Chinese.
    const bool chinese = LocalLanguage::isChinese();
    for (const ButtonLook& look : kServices) {
        // In Chinese the tags 0, 1, 2 become the rows 2, 0, 1: Facebook moves from 410 down to
        // 190, WeChat up to 410 and QQ to 300.
        const int row = chinese ? (look.tag + 2) % 3 : look.tag;
        place(serviceButton(look), look.tag, row);
    }
    place(guestButton(), kGuestTag, kGuestRow);
    // The lookup by name works only after `place` has added the buttons to the scene.
    for (const char* hidden : {kWechatButtonName, kQQButtonName}) {
        getChildByName(hidden)->setVisible(false);
    }
}

engine::PushButton* LoginScene::serviceButton(const ButtonLook& look) {
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName(look.frame, kButtonInsets);
    engine::PushButton* button =
        engine::PushButton::create(buttonLabel(look.labelKey, kWhite, look.outline), background);
    button->setCapInsets(kButtonInsets);
    button->setPreferredSize(
        {LocalLanguage::isChinese() ? kChineseButtonWidth : kButtonWidth, kButtonHeight});
    button->setName(look.name);
    return button;
}

engine::PushButton* LoginScene::guestButton() {
    engine::Label* label = buttonLabel("Guest", kGuestGrey, kBlack);
    engine::PushButton* button = engine::PushButton::create(label, nullptr);
    // There is no background to give the button a size, so it takes that of its label.
    button->setPreferredSize(label->getContentSize());
    button->setName(kGuestButtonName);
    return button;
}

// Puts a finished button into the scene. `row` indexes `kButtonYs` and must be 0 to 3; the tag is
// what `loginBtnTouchUpInside` reads to choose the login.
void LoginScene::place(engine::PushButton* button, Tag tag, int row) {
    button->setTag(tag);
    button->setPosition(getContentSize().width / 2, kButtonYs[row]);
    button->addTargetWithActionForControlEvents(
        nullptr,
        [this](engine::Control* sender, engine::Control::EventType event) {
            loginBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    addChild(button);
}

void LoginScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    if (engine::SocialLogin::hasCurrent()) {
        engine::SocialLogin::current().setListener(this);
    }
}

// Takes back the listener set after the enter transition, so the service no longer calls a scene
// that is leaving.
void LoginScene::onExitTransitionDidStart() {
    if (engine::SocialLogin::hasCurrent()) {
        engine::SocialLogin::current().removeListener();
    }
    engine::Scene::onExitTransitionDidStart();
}

void LoginScene::clearCache() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::getInstance()->removeTextureForKey(kBackgroundTexture);
}

void LoginScene::loginBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType /*event*/) {
    // An account change cannot be called back from here, so the press is ignored before it can
    // reset the phase.
    if (phase_ == Phase::ChangingAccount) {
        return;
    }
    CommonUtils::playClickSound();
    // Checked before `startAttempt`: a press refused here leaves a running attempt as it was.
    if (Server::getServerTime() <= 0) {
        CommonUtils::showMsg(text("NeedServer"), kMessageSeconds, {});
        return;
    }
    startAttempt();
    const auto* button = dynamic_cast<const engine::Node*>(sender);
    const int tag = button != nullptr ? button->getTag() : engine::Node::kInvalidTag;
    if (tag == kGuestTag) {
        openGuestWarning();
    } else if (tag == kFacebookTag) {
        loginWithFacebook();
    }
}

// Ends whatever the previous attempt was doing. The old phase decides what has to be undone, so it
// is set to Idle only after both checks. Raising the counter makes outstanding tags stale: with
// `attempt_` going from 1 to 2, an answer tagged "me#1" no longer equals "me#2".
void LoginScene::startAttempt() {
    ++attempt_;
    loginUnSchedule();
    // ReadingProfile is the phase that `loginSchedule` put under the mask; during SigningIn this
    // scene shows none.
    if (phase_ == Phase::ReadingProfile) {
        CommonUtils::removeNetworkMask();
    }
    if (phase_ != Phase::Idle && engine::SocialLogin::hasCurrent()) {
        // A sign-in still running must not report to this attempt.
        engine::SocialLogin::current().logout();
    }
    phase_ = Phase::Idle;
    facebookUserId.clear();
    facebookName.clear();
}

// The phase stays Idle while the warning is open, so cancelling it needs no cleanup here. The
// function captures the scene, whose child the warning is.
void LoginScene::openGuestWarning() {
    addChild(GuestWarningLayer::create([this] {
        CommonUtils::showNetworkMask();
        changeAccount(PassportType::Guest, CommonUtils::getDeviceUID(), "", "", "");
    }));
}

void LoginScene::loginWithFacebook() {
    if (!engine::SocialLogin::hasCurrent()) {
        engine::Log::error("login", "no social-login service is installed");
        return;
    }
    // Set before the call, because `onLogin` ignores a result that comes in another phase, even
    // one reported from within `login`.
    phase_ = Phase::SigningIn;
    engine::SocialLogin::current().login();
}

// A sign-in result carries no attempt number, so the phase alone decides whether it is wanted. A
// failure returns quietly to Idle without a message.
void LoginScene::onLogin(bool success, const std::string& /*message*/) {
    if (phase_ != Phase::SigningIn) {
        return;
    }
    if (!success) {
        phase_ = Phase::Idle;
        return;
    }
    engine::SocialLogin& social = engine::SocialLogin::current();
    // Kept in a member because the picture request and the account change need it after this call
    // has returned.
    facebookUserId = social.getUserId();
    phase_ = Phase::ReadingProfile;
    social.requestGraph("/" + facebookUserId, engine::HttpRequest::Method::Get, {},
                        graphTag(kMeTag));
    social.fetchFriends();
    loginSchedule();
}

// Takes the two answers in turn: the name answer sends the picture request, and the picture answer
// starts the account change. A picture answer without a URL changes nothing, and the attempt then
// ends with the watchdog after 10 seconds.
void LoginScene::onGraphResponse(const std::string& tag, const std::string& json) {
    if (awaits(tag, kMeTag)) {
        readName(json);
    } else if (awaits(tag, kImageTag)) {
        if (const auto url = SocialProfileReader::pictureUrl(json)) {
            changeToFacebook(*url);
        }
    }
}

std::string LoginScene::graphTag(const char* kind) const {
    return std::string(kind) + "#" + std::to_string(attempt_);
}

// Both tests count. The tag rejects earlier attempts, and the phase rejects a second picture
// answer of the same attempt once the account change has begun.
bool LoginScene::awaits(const std::string& tag, const char* kind) const {
    return phase_ == Phase::ReadingProfile && tag == graphTag(kind);
}

void LoginScene::readName(const std::string& json) {
    // A missing name does not stop the login: `facebookName` stays empty, as `startAttempt` left
    // it, and the picture is still requested.
    if (const auto name = SocialProfileReader::name(json)) {
        facebookName = *name;
    }
    engine::SocialLogin::current().requestGraph(
        "/" + facebookUserId + "/picture", engine::HttpRequest::Method::Get,
        {{"height", kPictureSize}, {"width", kPictureSize}, {"type", "normal"}, {"redirect", "0"}},
        graphTag(kImageTag));
}

void LoginScene::changeToFacebook(const std::string& pictureUrl) {
    // The watchdog must be off before the change starts. If it fired later, `loginCancelled` would
    // log out and set the phase to Idle while the change was still running.
    loginUnSchedule();
    changeAccount(PassportType::Facebook, facebookUserId, facebookName, pictureUrl,
                  engine::SocialLogin::current().getAccessToken());
}

// Both kinds of login end here. The callback reports to `AccountSceneFlow` whether or not the
// scene still exists, and touches `phase_` only if it does.
void LoginScene::changeAccount(PassportType type, const std::string& account,
                               const std::string& nickname, const std::string& pictureUrl,
                               const std::string& accessToken) {
    phase_ = Phase::ChangingAccount;
    const bool social = type != PassportType::Guest;
    Server::changePassport(
        type, account, nickname, pictureUrl,
        [this, social, alive = std::weak_ptr<int>(lifetime_)](bool ok) {
            if (social) {
                AccountSceneFlow::socialAccountChanged(ok);
            } else {
                AccountSceneFlow::accountChanged(ok);
            }
            // Tested after the flow call, so a scene destroyed during that call is noticed too.
            // The weak pointer does not itself keep the scene's token alive.
            if (!alive.expired()) {
                phase_ = Phase::Idle;
            }
        },
        accessToken);
}

// Starts the mask and the timer together, but they end separately: `loginUnSchedule` stops only
// the timer, and `startAttempt` also takes the mask down.
void LoginScene::loginSchedule() {
    CommonUtils::showNetworkMask();
    scheduleOnce([this](float /*dt*/) { loginCancelled(); }, kWatchdogSeconds, kWatchdogKey);
}

void LoginScene::loginUnSchedule() {
    unschedule(kWatchdogKey);
}

void LoginScene::loginCancelled() {
    // Removes the mask and drops the attempt's answers still to come.
    startAttempt();
    CommonUtils::showMsg(text("LoginCancelled"), kMessageSeconds, {});
}
