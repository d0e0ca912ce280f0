/*
 * Tests the login scene from a button press to the lobby, with a fake social network and scripted
 * HTTP and server answers. A Facebook sign-in passes through the provider login, a Graph request
 * for the profile, another for the picture, the game's own login and the record load; a guest goes
 * from the warning popup straight to the game's login. Each stage waits for the test's answer,
 * which lets a test stop between two stages to check refusals, the watchdog, late answers and
 * presses made while an account change runs. The last test covers the profile reader alone.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "account/SocialProfileReader.h"
#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/testing/FakeSocialLogin.h"
#include "engine/ui/PushButton.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tests/src/account/AccountFixture.h"
#include "ui/CommonUtils.h"

namespace {

constexpr const char* kProviderRoot = "http://identity.test/dev-identity";
// The user id also stands literally in the "me" answer of signInUpToThePicture, so the two have to
// change together.
const engine::SocialSession kAnn{"fb-17", "Ann Lee", "token-of-ann"};
constexpr const char* kPicture = "http://identity.test/pictures/fb-17.png";

// The login scene running over the account fixture's content, signed out with the server's
// clock known, and the fake social network installed.
class LoginSceneTest : public AccountFixture {
protected:
    // The fixture has just signed a player in, so that is undone here. The server time is set
    // after the sign-out, since without it a press ends in the "NeedServer" message.
    LoginSceneTest() {
        social_.init(kProviderRoot);
        engine::SocialLogin::setCurrent(&social_);
        game_.signOut();
        Server::setServerTime(game_.engine().unixTime());
    }
    // The global pointer is cleared in the destructor body, while social_ still exists, so it is
    // not left pointing at a destroyed object.
    ~LoginSceneTest() override { engine::SocialLogin::setCurrent(nullptr); }

    // Replaces the fixture's plain scene with a login scene and keeps it in login_, which the
    // other helpers use. They must therefore run after this one.
    LoginScene* show() {
        login_ = dynamic_cast<LoginScene*>(game_.runScene(LoginScene::create()));
        game_.stepFrames(1);
        return login_;
    }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    bool reachesLobby() {
        return game_.runUntil([this] { return dynamic_cast<MenuScene*>(running()) != nullptr; },
                              2.0);
    }
    // The Graph requests to the provider not answered yet whose path ends with `suffix`.
    std::optional<std::size_t> pendingGraph(const std::string& suffix) {
        for (const std::size_t id : game_.engine().http().unansweredIds()) {
            const std::string& url = game_.engine().http().request(id).request.url;
            // The query is cut off so that the suffix is compared with the path alone; without a
            // '?', find gives npos and the whole address stays. A path ending in "/fb-17/picture"
            // matches "/picture" but not "/fb-17", which keeps the picture request apart from the
            // profile request. An empty suffix matches any Graph request.
            const std::string path = url.substr(0, url.find('?'));
            if (path.starts_with(std::string(kProviderRoot) + "/graph/") &&
                path.ends_with(suffix)) {
                return id;
            }
        }
        return std::nullopt;
    }
    // Answers the first matching request and runs a frame so that the scene can act on it. A
    // missing request is both reported and returned as false, so callers can stop with an
    // assertion.
    bool answerGraph(const std::string& suffix, const std::string& json) {
        const std::optional<std::size_t> id = pendingGraph(suffix);
        EXPECT_TRUE(id.has_value()) << "no Graph request for " << suffix;
        if (id) {
            game_.engine().http().answer(*id, json);
            game_.stepFrames(1);
        }
        return id.has_value();
    }
    // Facebook pressed, the account signed in, its "me" answered: the picture request is out.
    void signInUpToThePicture() {
        // The fake is told how to respond before the button is pressed. The profile request is
        // then waited for, while the picture request must be out as soon as the profile answer's
        // frame has run.
        social_.acceptLogins(kAnn);
        ASSERT_TRUE(game_.tap(LoginScene::kFacebookButtonName));
        ASSERT_TRUE(
            game_.runUntil([this] { return pendingGraph("/" + kAnn.userId).has_value(); }, 1.0));
        ASSERT_TRUE(answerGraph("/" + kAnn.userId, R"({"id":"fb-17","name":"Ann Lee"})"));
        ASSERT_TRUE(pendingGraph("/picture").has_value());
    }
    // The first tap opens the warning over the login scene and the second confirms it. Afterwards
    // one "login" request waits for its answer, unless the test has registered a standing one.
    void confirmGuest() {
        ASSERT_TRUE(game_.tap(LoginScene::kGuestButtonName));
        ASSERT_TRUE(game_.tap(std::string(GuestWarningLayer::kName) + "/Window/ConfirmButton"));
        game_.stepFrames(1);
    }
    // Calls the button's handler itself instead of tapping the node, so the scene's own checks are
    // exercised even for a button that is hidden or cannot be reached by a touch.
    void pressDirectly(const char* buttonName) {
        login_->loginBtnTouchUpInside(login_->getChildByName(buttonName),
                                      engine::Control::EventType::TouchUpInside);
        game_.stepFrames(1);
    }

    // Takes the director's main-thread queue from game_, which belongs to the base class and is
    // therefore built before this member and destroyed after it.
    engine::testing::FakeSocialLogin social_{game_.engine().director().getMainThreadQueue()};
    LoginScene* login_ = nullptr;
};

// The values that depend on the language: the height of the Facebook button and the width of a
// service button. The guest button is expected at the same place in each case.
struct LayoutCase {
    const char* language;
    float facebookY;
    float serviceWidth;
};

class LoginSceneLayoutTest : public LoginSceneTest,
                             public ::testing::WithParamInterface<LayoutCase> {
protected:
    LoginSceneLayoutTest() {
        engine::Device::setLanguageCodeOverride(GetParam().language);
        // Dropping the instance makes the next lookup build the string table anew, now under the
        // overridden language. The scene is created later, in show(), so it already meets the new
        // table.
        LocalLanguage::destroyInstance();
    }
    ~LoginSceneLayoutTest() override {
        // The table built for this case is dropped as well, or later tests would go on reading its
        // language.
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride("");
    }
};

// In the "en" case Facebook is expected at half the scene's width and height 410, 580 wide; in the
// "zh" case at height 190, 500 wide. The hidden services must exist as nodes, since they are
// looked up and pressed.
TEST_P(LoginSceneLayoutTest, FacebookAndGuestShowWhileWechatAndQQAreBuiltHidden) {
    ASSERT_NE(show(), nullptr);
    const float centre = login_->getContentSize().width / 2;
    auto* facebook =
        dynamic_cast<engine::PushButton*>(login_->getChildByName(LoginScene::kFacebookButtonName));
    auto* guest =
        dynamic_cast<engine::PushButton*>(login_->getChildByName(LoginScene::kGuestButtonName));
    ASSERT_NE(facebook, nullptr);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(facebook->getPosition(), engine::Vec2(centre, GetParam().facebookY));
    EXPECT_EQ(facebook->getContentSize().width, GetParam().serviceWidth);
    EXPECT_EQ(facebook->getTag(), LoginScene::kFacebookTag);
    EXPECT_EQ(guest->getPosition(), engine::Vec2(centre, 80.0f));
    EXPECT_TRUE(facebook->isVisible());
    EXPECT_TRUE(guest->isVisible());
    for (const char* hidden : {LoginScene::kWechatButtonName, LoginScene::kQQButtonName}) {
        ASSERT_NE(login_->getChildByName(hidden), nullptr);
        EXPECT_FALSE(login_->getChildByName(hidden)->isVisible()) << hidden;
        // Even pressed, a hidden service starts nothing.
        pressDirectly(hidden);
    }
    EXPECT_TRUE(social_.loginRequests().empty());
    EXPECT_EQ(login_->getChildByName(GuestWarningLayer::kName), nullptr);
    EXPECT_NE(login_->getChildByName(LoginScene::kTitleName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginSceneLayoutTest,
                         ::testing::Values(LayoutCase{"en", 410.0f, 580.0f},
                                           LayoutCase{"zh", 190.0f, 500.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.language); });

TEST_F(LoginSceneTest, APressBeforeTheServerClockSaysNeedServerAndStartsNothing) {
    // Undoes the time set by the fixture's constructor; zero stands for a clock not yet known.
    Server::setServerTime(0);
    show();

    ASSERT_TRUE(game_.tap(LoginScene::kFacebookButtonName));
    // Waits until the first message has run out, so that the second tap is made on a free scene.
    // The recorded texts keep both messages.
    game_.advance(LoginScene::kMessageSeconds + 0.1);
    ASSERT_TRUE(game_.tap(LoginScene::kGuestButtonName));
    EXPECT_EQ(game_.messageBoxes().texts(),
              (std::vector<std::string>{text("NeedServer"), text("NeedServer")}));
    EXPECT_TRUE(social_.loginRequests().empty());
    EXPECT_EQ(login_->getChildByName(GuestWarningLayer::kName), nullptr);
}

TEST_F(LoginSceneTest, AGuestSignsInAfterTheWarningAndTheLobbyFollows) {
    show();
    confirmGuest();
    const auto login = game_.server().lastRequest("login");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->parameters.at("pt"), "0");
    EXPECT_EQ(login->parameters.at("pa"), GameHarness::kDeviceUID);
    // A guest has no provider token, so the parameter must be absent and not merely empty.
    EXPECT_EQ(login->parameters.count("tk"), 0u);
    answerLogin("GUEST001");
    game_.stepFrames(1);
    answerRecordLoad("GUEST001", "5000.000000");

    EXPECT_TRUE(reachesLobby());
    EXPECT_EQ(Server::getIDCode(), "GUEST001");
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
    EXPECT_TRUE(game_.messageBoxes().texts().empty());
}

TEST_F(LoginSceneTest, AFacebookAccountSignsInWithItsNamePictureAndTokenAndTheLobbyFollows) {
    show();
    signInUpToThePicture();
    EXPECT_EQ(login_->getFacebookUserId(), kAnn.userId);
    EXPECT_EQ(login_->getFacebookName(), "Ann Lee");
    EXPECT_NE(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
    // Looked up before the answer is given, because pendingGraph finds only requests still
    // unanswered.
    const std::string& pictureUrl =
        game_.engine().http().request(*pendingGraph("/picture")).request.url;
    // Each parameter is searched for on its own, so their order in the address does not matter.
    for (const char* parameter : {"height=152", "width=152", "type=normal", "redirect=0"}) {
        EXPECT_NE(pictureUrl.find(parameter), std::string::npos) << parameter;
    }
    // With redirect=0 the Graph API returns JSON holding the picture's address under data.url,
    // instead of redirecting to the picture.
    ASSERT_TRUE(answerGraph("/picture", std::string(R"({"data":{"url":")") + kPicture + "\"}}"));

    const auto login = game_.server().lastRequest("login");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->parameters.at("pt"), "3");
    EXPECT_EQ(login->parameters.at("pa"), kAnn.userId);
    // The name and the picture address are sent encoded, whereas the user id and the token are
    // compared as they are.
    EXPECT_EQ(login->parameters.at("pn"), CommonUtils::base64Encrypt("Ann Lee"));
    EXPECT_EQ(login->parameters.at("pi"), CommonUtils::base64Encrypt(kPicture));
    EXPECT_EQ(login->parameters.at("tk"), kAnn.accessToken);
    answerLogin("ANNLEE01");
    game_.stepFrames(1);
    // Nothing is announced before the record has loaded.
    EXPECT_TRUE(game_.messageBoxes().texts().empty());
    answerRecordLoad("ANNLEE01", "7000.000000");

    EXPECT_TRUE(reachesLobby());
    // The success message belongs to the social sign-in; the guest test above expects no message
    // on the same way to the lobby.
    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("LoginSucceed")});
    EXPECT_EQ(Server::getIDCode(), "ANNLEE01");
    EXPECT_EQ(Server::getPassportType(), PassportType::Facebook);
    EXPECT_EQ(Server::getPassportNickname(false), "Ann Lee");
}

TEST_F(LoginSceneTest, AProviderThatRefusesTheSignInLeavesTheSceneIdleAndSilent) {
    show();
    social_.refuseLogins("the person closed the page");

    ASSERT_TRUE(game_.tap(LoginScene::kFacebookButtonName));
    EXPECT_TRUE(
        game_.runUntil([this] { return login_->getPhase() == LoginScene::Phase::Idle; }, 1.0));
    // The empty suffix matches any Graph request, so this shows that not even the profile was
    // asked for.
    EXPECT_FALSE(pendingGraph("").has_value());
    EXPECT_TRUE(game_.messageBoxes().texts().empty());
    EXPECT_EQ(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
}

TEST_F(LoginSceneTest, AServerThatRefusesTheSocialLoginSaysLoginFailedAndNeverLoginSucceed) {
    show();
    // The refusal comes from the game's server, not from the provider, so the provider login and
    // both Graph answers still succeed before the failure.
    game_.answerEvery("login", ScriptedAnswer::statusFail());
    signInUpToThePicture();
    ASSERT_TRUE(answerGraph("/picture", std::string(R"({"data":{"url":")") + kPicture + "\"}}"));
    game_.runUntil([this] { return !game_.messageBoxes().texts().empty(); }, 2.0);

    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("LoginFailed2")});
    EXPECT_EQ(running(), login_);
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
    // The scene takes presses again once the message has gone.
    game_.advance(LoginScene::kMessageSeconds + 0.1);
    ASSERT_TRUE(game_.tap(LoginScene::kFacebookButtonName));
    // Two in total: the attempt that failed and the one just started.
    EXPECT_EQ(social_.loginRequests().size(), 2u);
}

TEST_F(LoginSceneTest, TheWatchdogCancelsAfterTenSecondsAndALatePictureChangesNothing) {
    show();
    signInUpToThePicture();
    // The two steps land on either side of the limit: half a second before it nothing may be
    // shown, and one second later the attempt must be cancelled. For a limit of 10 seconds that is
    // 9.5 and 10.5.
    game_.advance(LoginScene::kWatchdogSeconds - 0.5);
    EXPECT_TRUE(game_.messageBoxes().texts().empty());
    game_.advance(1.0);

    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("LoginCancelled")});
    EXPECT_EQ(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
    EXPECT_EQ(login_->getPhase(), LoginScene::Phase::Idle);
    // The cancelled attempt leaves its picture request open in the HTTP double, so it can still be
    // answered. The scene has to ignore that answer, or the missing "login" request below would
    // appear.
    ASSERT_TRUE(answerGraph("/picture", std::string(R"({"data":{"url":")") + kPicture + "\"}}"));
    // Also an answer the service would still deliver under the old attempt's tag.
    login_->onGraphResponse(std::string(LoginScene::kImageTag) + "#1",
                            std::string(R"({"data":{"url":")") + kPicture + "\"}}");
    game_.stepFrames(2);
    EXPECT_EQ(game_.requestCount("login"), 0u);
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
}

TEST_F(LoginSceneTest, APictureAnswerAfterTheGuestWasChosenDoesNotTouchTheGuestsAccount) {
    show();
    signInUpToThePicture();
    // The first wait lets the watchdog cancel the Facebook attempt, the second lets its message go
    // away so that the guest button can be tapped.
    game_.advance(LoginScene::kWatchdogSeconds + 0.5);
    game_.advance(LoginScene::kMessageSeconds + 0.1);
    confirmGuest();
    ASSERT_EQ(game_.requestCount("login"), 1u);

    // The picture arrives while the guest's login is still unanswered, when it could do the most
    // harm: a second login request or Ann's name on the guest's passport.
    ASSERT_TRUE(answerGraph("/picture", std::string(R"({"data":{"url":")") + kPicture + "\"}}"));
    login_->onGraphResponse(std::string(LoginScene::kImageTag) + "#1",
                            std::string(R"({"data":{"url":")") + kPicture + "\"}}");
    game_.stepFrames(1);
    EXPECT_EQ(game_.requestCount("login"), 1u);
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
    EXPECT_EQ(Server::getPassportNickname(false), "");
    // The guest's sign-in is then completed, to show that the late picture neither stopped it nor
    // left a trace in the finished account.
    answerLogin("GUEST002");
    game_.stepFrames(1);
    answerRecordLoad("GUEST002", "5000.000000");
    EXPECT_TRUE(reachesLobby());
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
    EXPECT_EQ(Server::getPassportImageUrl(), "");
}

TEST_F(LoginSceneTest, TheLoginButtonsDoNothingWhileAnAccountChangeRuns) {
    show();
    confirmGuest();
    ASSERT_EQ(login_->getPhase(), LoginScene::Phase::ChangingAccount);
    // Marked after the guest's own taps, so that only sounds from the ignored presses would be
    // counted.
    const std::size_t sounds = game_.soundMark();

    pressDirectly(LoginScene::kFacebookButtonName);
    pressDirectly(LoginScene::kGuestButtonName);
    EXPECT_TRUE(social_.loginRequests().empty());
    EXPECT_EQ(login_->getChildByName(GuestWarningLayer::kName), nullptr);
    EXPECT_TRUE(game_.effectsPlayedSince(sounds).empty());
    EXPECT_EQ(game_.requestCount("login"), 1u);

    // A refused login also ends the account change, so the scene must be idle again after it.
    ASSERT_TRUE(game_.answerPending("login", ScriptedAnswer::statusFail()));
    game_.stepFrames(1);
    EXPECT_EQ(login_->getPhase(), LoginScene::Phase::Idle);
    pressDirectly(LoginScene::kFacebookButtonName);
    // Exactly one request means that the earlier press started nothing and was not kept for later
    // either.
    EXPECT_EQ(social_.loginRequests().size(), 1u);
}

// A value counts only at its expected place and with the expected type. A missing name, a number
// as name and text that is not JSON give nullopt, and so do a "url" outside "data", a "data" that
// is a string or empty, and an array at the top.
TEST(SocialProfileReaderTest, ReadsTheNameAndThePictureAddressOnlyWhereTheyAre) {
    EXPECT_EQ(SocialProfileReader::name(R"({"id":"1","name":"Ann"})"), "Ann");
    EXPECT_EQ(SocialProfileReader::name(R"({"id":"1"})"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::name(R"({"name":7})"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::name("not json"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::pictureUrl(R"({"data":{"url":"http://p/1.png"}})"),
              "http://p/1.png");
    EXPECT_EQ(SocialProfileReader::pictureUrl(R"({"url":"http://p/1.png"})"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::pictureUrl(R"({"data":"http://p/1.png"})"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::pictureUrl(R"({"data":{}})"), std::nullopt);
    EXPECT_EQ(SocialProfileReader::pictureUrl("[]"), std::nullopt);
}

}  // namespace
