#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/scene/Scene.h"
#include "engine/social/SocialLoginListener.h"
#include "engine/ui/Control.h"
#include "net/PassportType.h"

namespace engine {
class PushButton;
}  // namespace engine

// The first scene of a player without an ID code: a guest account (after the guest warning) or
// a Facebook account through the social-login service, whose Graph answers give the name and
// the picture before the account change. The WeChat and QQ buttons are built hidden. Each
// press of a login button starts a new attempt: answers of an earlier one (after the watchdog
// fired or another button was pressed) are dropped, and the buttons do nothing while an account
// change runs. The lobby follows a successful change through the loading scene.
class LoginScene : public engine::Scene, public engine::SocialLoginListener {
public:
    // The buttons' tags decide what they do.
    enum Tag : int { kFacebookTag = 0, kWechatTag = 1, kQQTag = 2, kGuestTag = 3 };

    static constexpr const char* kSheet = "texturelogin.plist";
    static constexpr const char* kBackgroundTexture = "login-bg.jpg";
    static constexpr const char* kFacebookButtonName = "FacebookButton";
    static constexpr const char* kWechatButtonName = "WechatButton";
    static constexpr const char* kQQButtonName = "QQButton";
    static constexpr const char* kGuestButtonName = "GuestButton";
    static constexpr const char* kTitleName = "Title";
    static constexpr const char* kLabelName = "Label";
    static constexpr const char* kWatchdogKey = "LoginWait";
    static constexpr float kWatchdogSeconds = 10.0f;
    static constexpr float kMessageSeconds = 1.0f;
    static constexpr float kTitleY = 520.0f;
    // From the top button down; the guest button is always the last.
    static constexpr float kButtonYs[] = {410.0f, 300.0f, 190.0f, 80.0f};
    static constexpr const char* kMeTag = "me";
    static constexpr const char* kImageTag = "image";
    static constexpr const char* kPictureSize = "152";

    // The state of the scene's login.
    enum class Phase {
        Idle,
        // The social-login service signs in.
        SigningIn,
        // Signed in; the Graph answers are awaited under the watchdog and the wait mask.
        ReadingProfile,
        // `Server::changePassport` runs.
        ChangingAccount,
    };

    static LoginScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Releases the scene's sheet and background; the lobby calls it when it starts.
    static void clearCache();

    void loginBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    void onLogin(bool success, const std::string& message) override;
    void onGraphResponse(const std::string& tag, const std::string& json) override;

    Phase getPhase() const { return phase_; }
    const std::string& getFacebookUserId() const { return facebookUserId; }
    const std::string& getFacebookName() const { return facebookName; }

private:
    struct ButtonLook {
        Tag tag;
        const char* name;
        const char* frame;
        const char* labelKey;
        engine::Color4B outline;
    };

    LoginScene() = default;

    void addTitle();
    void addButtons();
    engine::PushButton* serviceButton(const ButtonLook& look);
    engine::PushButton* guestButton();
    void place(engine::PushButton* button, Tag tag, int row);
    // Graph tags carry the attempt, so that answers of an earlier attempt are known as such.
    std::string graphTag(const char* kind) const;
    bool awaits(const std::string& tag, const char* kind) const;
    // A new attempt: drops everything the previous one still waits for.
    void startAttempt();
    void loginWithFacebook();
    void openGuestWarning();
    void readName(const std::string& json);
    void changeToFacebook(const std::string& pictureUrl);
    // Runs `Server::changePassport` for this attempt; the buttons are ignored until it ends.
    void changeAccount(PassportType type, const std::string& account, const std::string& nickname,
                       const std::string& pictureUrl, const std::string& accessToken);
    void loginSchedule();
    void loginUnSchedule();
    void loginCancelled();

    std::string facebookUserId;
    std::string facebookName;
    Phase phase_ = Phase::Idle;
    std::uint64_t attempt_ = 0;
    // Expires with the scene, so that an account change that ends later finds it gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
