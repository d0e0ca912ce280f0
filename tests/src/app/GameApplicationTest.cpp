/*
 * Starts the whole application without a window and checks what it has set up, requested and
 * shown. launch creates the view and runs the start-up, which shows the loading scene; a little
 * game time later that scene gives way to the login or, with a stored ID code, to the lobby.
 * Requests go to a fake client that answers only when told to, so a test can look at the state
 * while they are still open. Settings for a launch must be made before it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/LoginScene.h"
#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "config/BuildConfig.h"
#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/FakeSocialLogin.h"
#include "engine/testing/Harness.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/DeviceServices.h"
#include "ui/NetworkMask.h"

namespace {

using engine::AudioCall;

// The application's start-up on a headless view of a chosen frame size over the generated
// content, with the harness's fake HTTP client and recording audio service. The game's
// process-wide state is reset before and after, so that what one launch leaves (a wait mask
// still counting a record load that never answered) is not seen by the next test.
class LaunchedGame {
public:
    // The members are already built when this body runs, so the root is in place for launch but
    // not for their constructors.
    LaunchedGame() {
        engine::FileUtils::getInstance()->setResourceRoot(std::string(SLOTS_BINARY_DIR) +
                                                          "/content");
    }
    // This body runs before the members are destroyed, so the connection and the view are given up
    // while the harness still exists.
    ~LaunchedGame() {
        Server::serverDisconnect();
        engine::View::setCurrent(nullptr);
    }
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    // A failed assertion here only leaves this function; the calling test goes on. The height
    // decides which resource folder is used, while the width stays the same.
    void launch(float frameHeight = 768.0f) {
        engine::View::setCurrent(engine::HeadlessView::create({1366.0f, frameHeight}));
        ASSERT_TRUE(application_.applicationDidFinishLaunching());
    }

    std::vector<std::string> endpoints() const {
        std::vector<std::string> names;
        for (const auto& request : harness_.http().requests()) {
            names.push_back(request.endpoint);
        }
        return names;
    }

    // The scene the loading scene leads to.
    engine::Scene* firstScene() {
        harness_.advance(0.2);
        return harness_.director().getRunningScene();
    }

    GameSingletons singletons_;  // made first and gone last
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
    // Declared last and so destroyed first, while the harness and the store it was started with
    // are still there.
    GameApplication application_;
};

// Inheriting gives the tests direct use of the members. The test below makes its LaunchedGame
// objects itself, because it needs two of them one after the other.
class GameApplicationTest : public ::testing::Test, protected LaunchedGame {};

// A stored ID code opens the lobby at once, whose record load holds the wait mask; a launch
// whose requests never answered must leave the next one only the count of its own.
TEST(GameApplicationStateTest, RequestsThatNeverAnsweredHoldNoWaitMaskInTheNextLaunch) {
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        // Lives for one round only: its destructor ends the first launch with the requests still
        // open, which is the situation under test.
        LaunchedGame game;
        DeviceServices::install();
        // Without a stored code the login scene would come up, and no record load would hold the
        // mask.
        ASSERT_TRUE(Server::setIDCode("K7PQ2MXA"));
        game.launch();
        game.harness_.advance(0.2);
        ASSERT_TRUE(dynamic_cast<MenuScene*>(game.harness_.director().getRunningScene()));
        // A count left over from the first launch would make this 2 in the second.
        EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 1) << "the lobby's record load";
        if (launch == 2) {
            // Fails the handshake as well as the record load. A count from the first launch would
            // stay behind, since nothing answers its requests any more, and the mask would never
            // reach 0.
            for (const std::size_t id : game.harness_.http().unansweredIds()) {
                game.harness_.http().fail(id);
            }
            game.harness_.advance(0.2);
            EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 0);
        }
    }
}

TEST_F(GameApplicationTest, StartUpPreparesTheDisplayResourcesAndSessionThenShowsTheLoginScene) {
    launch();

    const engine::Director& director = harness_.director();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getDesignResolutionSize().width, 1366.0f);
    EXPECT_EQ(director.getDesignResolutionSize().height, 768.0f);
    // The resolution folder comes last; the sound and data folders do not depend on the frame
    // size.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"sound", "data", "hd"}));
    EXPECT_EQ(director.getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(engine::Image::encryptedImagesHavePremultipliedAlpha());
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("title-en.png"));

    std::vector<std::string> preloaded;
    for (const AudioCall& call : harness_.audio().callsOf(AudioCall::Operation::PreloadEffect)) {
        preloaded.push_back(call.file);
    }
    // The comparison includes the order of preloading, so a new effect has to be entered here at
    // its place.
    EXPECT_EQ(preloaded, (std::vector<std::string>{
                             "addcoins.mp3", "click.mp3", "coinpackage.mp3", "congratulation.mp3",
                             "expadd.mp3", "levelup.mp3", "leveluplayer.mp3", "statuslvup.mp3"}));
    // With no stored ID code the handshake is the only request of the start-up.
    EXPECT_EQ(endpoints(), std::vector<std::string>{"handshake"});

    // Has to be checked before firstScene, which advances the time and so ends the loading scene.
    EXPECT_TRUE(dynamic_cast<LoadingScene*>(director.getRunningScene()));
    EXPECT_TRUE(dynamic_cast<LoginScene*>(firstScene()));
}

TEST_F(GameApplicationTest, StartUpHandsTheSocialLoginTheIdentityProviderOfTheGameServer) {
    engine::testing::FakeSocialLogin social(harness_.director().getMainThreadQueue());
    engine::SocialLogin::setCurrent(&social);
    // Set before the launch, which derives the provider's root from it: the server's URL followed
    // by "/dev-identity".
    Server::setBaseUrl("http://127.0.0.1:4321");

    launch();
    // The fake is a local object, so the global pointer to it must be cleared before the test
    // returns. The server URL is put back for the tests that follow.
    engine::SocialLogin::setCurrent(nullptr);
    Server::setBaseUrl(config::kServerUrl);
    EXPECT_EQ(social.getProviderRoot(), "http://127.0.0.1:4321/dev-identity");
}

TEST_F(GameApplicationTest, AFrameTallerThan768PixelsUsesTheFullHDFolderAtScaleTwo) {
    // The limit itself still belongs to the smaller folder: 768 gives "hd" at scale 1, and a
    // single pixel more gives "fhd" at scale 2.
    EXPECT_EQ(GameApplication::resolutionFolder(768.0f), "hd");
    EXPECT_EQ(GameApplication::resolutionFolder(769.0f), "fhd");

    launch(769.0f);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().back(), "fhd");
    EXPECT_EQ(harness_.director().getContentScaleFactor(), 2.0f);
}

TEST_F(GameApplicationTest, AStoredIDCodeOpensTheLobbyBeforeTheHandshakeAnswers) {
    DeviceServices::install();
    ASSERT_TRUE(Server::setIDCode("K7PQ2MXA"));

    launch();
    // The open request is the handshake. It is left unanswered, so reaching the lobby below cannot
    // depend on it.
    EXPECT_EQ(harness_.http().unansweredIds().size(), 1u);
    harness_.advance(0.2);
    EXPECT_TRUE(dynamic_cast<MenuScene*>(harness_.director().getRunningScene()));
}

TEST_F(GameApplicationTest, EachReturnToTheForegroundResumesAudioShakesHandsAndBroadcastsOnce) {
    launch();
    // Recording starts after the launch, so only broadcasts from the returns are counted.
    harness_.events().start({GameApplication::kForegroundEvent});

    // Two rounds, because a listener or request added again on each return would show only from
    // the second one on.
    for (int round = 1; round <= 2; ++round) {
        application_.applicationDidEnterBackground();
        EXPECT_FALSE(harness_.director().isAnimating());
        EXPECT_EQ(Server::getServerTime(), 0);
        application_.applicationWillEnterForeground();
        EXPECT_TRUE(harness_.director().isAnimating());
        // Grows by exactly one per return: 1 after the first round and 2 after the second.
        EXPECT_EQ(harness_.events().names().size(), static_cast<std::size_t>(round));
    }
    // One handshake from the launch and one from each of the two returns.
    EXPECT_EQ(endpoints(), (std::vector<std::string>{"handshake", "handshake", "handshake"}));
    EXPECT_EQ(harness_.audio().callsOf(AudioCall::Operation::PauseBackgroundMusic).size(), 2u);
    EXPECT_EQ(harness_.audio().callsOf(AudioCall::Operation::PauseAllEffects).size(), 2u);
    EXPECT_EQ(harness_.audio().callsOf(AudioCall::Operation::ResumeBackgroundMusic).size(), 2u);
    EXPECT_EQ(harness_.audio().callsOf(AudioCall::Operation::ResumeAllEffects).size(), 2u);
}

}  // namespace
