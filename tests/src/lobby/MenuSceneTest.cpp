/*
 * Plays the lobby as a user would, with scripted server answers: the tournament poll and its
 * countdown badges, the time bonus button, the theme list, and the pages opened from the bottom
 * and top bars. A test scripts its answers and writes the Server record first, then calls open(),
 * which runs the lobby and lets the first requests go out. After that it taps nodes by their
 * slash-separated path, moves the clock and checks requests, sounds, message boxes and the node
 * tree. File search paths, sprite caches and singletons are shared by the whole process, so the
 * fixture restores or drops them at the end.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/SettingLayer.h"
#include "app/LoadingScene.h"
#include "config/BuildConfig.h"
#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/TableView.h"
#include "lobby/BonusButtonContent.h"
#include "lobby/BonusButtonRules.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/MenuScene.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "tests/support/GameHarness.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"
#include "ui/CoinPackage.h"

namespace {

const std::string kContent = SLOTS_BINARY_DIR "/content";
const std::string kBonusButton = "TopLayer/BottomBar/BonusButton";
// One round for theme 1 with 100 seconds left, the number the countdown test starts from.
constexpr const char* kTournaments = R"({"status":"ok","list":[{"gid":"1","count":"100"}]})";
// A collected time bonus, echoing the request as the server does.
constexpr const char* kCollected = R"({"status":"ok","uid":"{{me}}","lt":"{{lt}}","coins":"500"})";
// One running round of theme 1, with everything the tournament page reads.
constexpr const char* kRunningRound =
    R"({"status":"ok","list":[{"gid":"1","prize":"5000","count":"600","total":"3000","players":"4"}]})";
// Category 0 with a single entry, matching the category and the list size that the rank test
// expects.
constexpr const char* kLevelBoard =
    R"({"status":"ok","what":"0","list":[{"name":"","ucode":"12","self":"1","image":"","val":"3"}]})";

// Builds the path from the running scene down to a button of the bottom bar, in the form that find
// and tap take.
std::string bottomButton(const char* name) {
    return std::string(MenuScene::kTopLayerName) + "/" + MenuScene::kBottomBarName + "/" + name;
}

// The page's name comes first because a page carries a top bar of its own. Without it the path
// would lead to the lobby's bar.
std::string backButtonOf(const char* page) {
    return std::string(page) + "/" + CommonTopLayer::kName + "/" + CommonTopLayer::kBarName + "/" +
           CommonTopLayer::kBackName;
}

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

std::string themePath(int theme) {
    return std::string("TopLayer/ThemeList/") + MenuScene::themeCellPath(theme);
}

// The lobby on the generated content, signed in, with the record load and the tournament poll
// answered unless a test scripts them otherwise.
class MenuSceneTest : public ::testing::Test {
protected:
    // game_ is declared before savedSearchPaths_, so the harness already stands when the paths are
    // saved.
    MenuSceneTest() : savedSearchPaths_(files().getSearchPaths()) {
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        files().setSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
        files().purgeCachedEntries();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture.plist");
        game_.signIn();
        // The record request stays open, so no answer can overwrite the values a test writes
        // through Server.
        game_.answerEvery("loadInfo", ScriptedAnswer::never());
    }
    ~MenuSceneTest() override {
        // The members are still alive here, so the caches are emptied and the paths restored
        // before game_ is destroyed.
        CoinPackage::destroyInstance();
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        files().setSearchPaths(savedSearchPaths_);
        files().purgeCachedEntries();
    }

    // Two frames are enough for the lobby to send its first tournament request, so scripted
    // answers and record values have to be in place before this call. lobby_ is a plain pointer
    // and is of no use once another scene has replaced the lobby.
    MenuScene* open() {
        lobby_ = MenuScene::create();
        game_.runScene(lobby_);
        game_.stepFrames(2);
        return lobby_;
    }
    // The time bonus due: daily taken, none collected yet.
    static void makeTimeBonusDue() {
        // Stamped with the server's time, the clock the bonus is measured by, so that the daily
        // reward does not take the button first.
        Server::setDailyReward(Server::getServerTime());
        Server::setFreeCoinCount(0);
        Server::setFreeCoinDate(0);
    }
    // The lobby keeps the state as the button's tag, and the cast turns it back into the enum.
    BonusButtonState bonusState() const {
        return static_cast<BonusButtonState>(lobby_->getBonusButton()->getTag());
    }
    std::string badgeOf(int theme) const {
        // A missing node gives null, and so does a node of another type, so both cases end in the
        // readable placeholder instead of a crash.
        auto* digits =
            dynamic_cast<engine::CharMapLabel*>(game_.find(themePath(theme) + "/Badge/Digits"));
        return digits ? digits->getString() : "(no badge)";
    }

    GameHarness game_;
    std::vector<std::string> savedSearchPaths_;
    MenuScene* lobby_ = nullptr;
};

TEST_F(MenuSceneTest, ThePollStopsWhenTheLobbyHasGoneEvenWithAnAnswerStillOut) {
    open();
    // No answer is scripted for the poll in this test, so the first request is still waiting when
    // the lobby is replaced.
    ASSERT_EQ(game_.requestCount("loadTournament"), 1u);
    game_.runScene(engine::Scene::create());
    game_.stepFrames(1);
    // The late answer arrives after the lobby has gone. It must neither touch the old scene nor
    // start the next round of polling.
    game_.answerPending("loadTournament", ScriptedAnswer::json(kTournaments));
    // Longer than two poll intervals of ten seconds, so a poll that lived on would have raised the
    // count.
    game_.advance(25.0);
    EXPECT_EQ(game_.requestCount("loadTournament"), 1u);
}

TEST_F(MenuSceneTest, ThePollRepeatsEveryTenSecondsAfterASuccessOrAFailure) {
    // Only the first call fails; the rule on the next line answers the later ones. The second
    // request therefore follows a failure and the third a success.
    game_.answerCall("loadTournament", 1, ScriptedAnswer::statusFail());
    game_.answerEvery("loadTournament", ScriptedAnswer::json(kTournaments));
    open();
    // Half a second beyond the interval leaves room for the frames already spent. The third
    // request then falls due before 20.5 seconds.
    game_.advance(10.5);
    EXPECT_EQ(game_.requestCount("loadTournament"), 2u);
    game_.advance(10.0);
    EXPECT_EQ(game_.requestCount("loadTournament"), 3u);
}

TEST_F(MenuSceneTest, ABadgeKeepsCountingDownThroughARefresh) {
    game_.answerEvery("loadTournament", ScriptedAnswer::json(kTournaments));
    open();
    ASSERT_EQ(lobby_->getTournamentCountdowns().secondsLeft(1), 100);
    // Shorter than the poll interval, so no second answer can set the countdown back to 100 in the
    // meantime.
    game_.advance(5.0);
    lobby_->refresh();
    game_.stepFrames(1);
    // 100 - 5 = 95 seconds, which the badge writes as 1 minute and 35 seconds. A refresh that
    // started again from the answer would show 100.
    EXPECT_EQ(lobby_->getTournamentCountdowns().secondsLeft(1), 95);
    EXPECT_EQ(badgeOf(1), "01/35");
}

TEST_F(MenuSceneTest, AnInfoLoadDuringTheCollectAnimationLeavesTheButtonEnabled) {
    makeTimeBonusDue();
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    game_.answerEvery("timebonus", ScriptedAnswer::json(kCollected));
    open();
    ASSERT_EQ(bonusState(), BonusButtonState::TimeBonus);
    ASSERT_TRUE(game_.tap(kBonusButton));
    // Waits for the collect content to appear on the button, because the event below has to arrive
    // while the animation is running.
    ASSERT_TRUE(game_.runUntil(
        [this] {
            return lobby_->getBonusButton()->getChildByName(BonusButtonContent::kCollectName) !=
                   nullptr;
        },
        1.0));
    EXPECT_FALSE(lobby_->getBonusButton()->isEnabled());
    // Sent by hand, as the fixture leaves the real record request unanswered.
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        RecordEvents::kInfoLoad);
    // Long enough for the animation to finish, after which the button must be usable again
    // although the event came in between.
    game_.advance(2.0);
    EXPECT_TRUE(lobby_->getBonusButton()->isEnabled());
}

TEST_F(MenuSceneTest, ATimeBonusCountsOnlyWhenItsAnswerEchoesTheRequest) {
    struct Case {
        const char* label;
        const char* json;
        bool collected;
    };
    const Case cases[] = {
        {"echoed", kCollected, true},
        {"another player", R"({"status":"ok","uid":"ANOTHER","lt":"{{lt}}","coins":"500"})", false},
        {"a stale lt", R"({"status":"ok","uid":"{{me}}","lt":"1000","coins":"500"})", false},
        {"no echo", R"({"status":"ok","coins":"500"})", false},
    };
    // The cases share one harness, so each round makes the bonus due again, replaces the scripted
    // answer and clears the message boxes before it opens a new lobby.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        makeTimeBonusDue();
        game_.answerEvery("loadTournament", ScriptedAnswer::never());
        game_.answerEvery("timebonus", ScriptedAnswer::json(testCase.json));
        game_.messageBoxes().clear();
        open();
        ASSERT_EQ(bonusState(), BonusButtonState::TimeBonus);
        ASSERT_TRUE(game_.tap(kBonusButton));
        game_.stepFrames(3);
        // The collect content on the button is the sign that the answer was accepted.
        const bool collecting =
            lobby_->getBonusButton()->getChildByName(BonusButtonContent::kCollectName) != nullptr;
        EXPECT_EQ(collecting, testCase.collected);
        // An accepted answer shows no message at all, a refused one exactly one. Comparing whole
        // lists checks both.
        EXPECT_EQ(game_.messageBoxes().texts(),
                  testCase.collected
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{
                            LocalLanguage::getInstance()->localizedString("LoadInfoFailed")});
        // Takes this round's lobby down, so the next open() starts from a clean button and not
        // from a running animation.
        game_.runScene(engine::Scene::create());
        game_.stepFrames(1);
    }
}

TEST_F(MenuSceneTest, ATapOnAnOpenThemeOpensItAndADragAcrossItDoesNot) {
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    open();
    auto* theme = dynamic_cast<engine::Sprite*>(game_.find(themePath(1)));
    // Touches are given in world coordinates, so the middle of the cell is converted from the
    // cell's own space first.
    ASSERT_NE(theme, nullptr);
    const engine::Vec2 centre = theme->convertToWorldSpace(
        {theme->getContentSize().width / 2.0f, theme->getContentSize().height / 2.0f});
    // Two moves of 60 points each end 120 points to the right before the finger lifts. That has to
    // count as a drag of the list and not as a tap.
    game_.engine().press(centre);
    game_.engine().moveTouch(centre + engine::Vec2{60.0f, 0.0f});
    game_.engine().moveTouch(centre + engine::Vec2{120.0f, 0.0f});
    game_.engine().release();
    game_.advance(0.3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), lobby_);
    // Any scaling from the press must be undone after the drag, or the cell would stay in its
    // pressed look.
    EXPECT_FLOAT_EQ(theme->getScale(), 1.0f);

    // The theme opens through its game information, then the loading scene.
    game_.answerEvery("loadGameInfo",
                      ScriptedAnswer::json(R"({"status":"ok","gid":1,"plv":"0","elemnum":"12",)"
                                           R"("maxline":"50","betitems":"0.1,0.2,0.5,1,2,5"})"));
    ASSERT_TRUE(game_.tap(themePath(1)));
    // The count covers the whole test, so it also proves that the drag sent no request.
    EXPECT_EQ(game_.requestCount("loadGameInfo"), 1u);
    game_.stepFrames(2);
    EXPECT_TRUE(dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()));
}

TEST_F(MenuSceneTest, ALockedThemeIsRefusedWithItsUnlockLevel) {
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    // Theme 2 needs level 5, as the message below says, so level 1 is refused.
    Server::setUserLevel(1);
    open();
    ASSERT_TRUE(game_.tap(themePath(2)));
    game_.stepFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), lobby_);
    // Stops the test here if no box was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(game_.messageBoxes().texts().empty());
    EXPECT_EQ(game_.messageBoxes().texts().back(), "This machine unlocks at level 5.");
}

TEST_F(MenuSceneTest, TheTournamentButtonOpensTheRunningRoundsAndThePagesBackButtonCloses) {
    game_.answerEvery("loadTournament", ScriptedAnswer::json(kRunningRound));
    Server::setUserLevel(1);
    open();
    // Taken before the tap, so that only sounds from here on are compared.
    const std::size_t mark = game_.soundMark();
    ASSERT_TRUE(game_.tap(bottomButton(MenuScene::kTournamentButtonName)));
    // The page may need some frames to appear, so the test polls for it with a limit of two
    // seconds.
    ASSERT_TRUE(
        game_.runUntil([this] { return game_.find(TournamentLayer::kName) != nullptr; }, 2.0));
    // This harness reports effects without the file ending, unlike effects() in LobbyFixture.
    EXPECT_EQ(game_.effectsPlayedSince(mark), std::vector<std::string>{"click"});
    auto* page = dynamic_cast<TournamentLayer*>(game_.find(TournamentLayer::kName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getParent(), lobby_);
    EXPECT_EQ(page->getPage(), TournamentLayer::Tournaments);
    EXPECT_EQ(page->getTournaments().size(), 1u);

    ASSERT_TRUE(game_.tap(backButtonOf(TournamentLayer::kName)));
    // Checked without stepping a frame: the page must be gone when the tap returns.
    EXPECT_EQ(game_.find(TournamentLayer::kName), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), lobby_);
}

TEST_F(MenuSceneTest, WithAPageOpenEveryGainSoundsOnceThoughBothTopBarsShowIt) {
    // Lambdas without captures convert to plain function pointers. Each gain adds to the present
    // record instead of setting a fixed value, because the rows follow one another on the same
    // lobby.
    const struct {
        const char* label;
        void (*gain)();
        const char* effect;
    } cases[] = {
        {"coins", [] { Server::setUserCoins(Server::getUserCoins() + 500.0); }, "addcoins"},
        {"experience", [] { Server::setUserExp(Server::getUserExp() + 50, false); }, "expadd"},
        {"level",
         [] {
             Server::setUserLevel(Server::getUserLevel() + 1);
             Server::setUserExp(0, true);
         },
         "levelup"},
        {"status", [] { Server::setUserStatusLevel(Server::getUserStatusLevel() + 1); },
         "statuslvup"},
    };
    game_.answerEvery("loadTournament", ScriptedAnswer::json(kRunningRound));
    Server::setUserLevel(1);
    open();
    ASSERT_TRUE(game_.tap(bottomButton(MenuScene::kTournamentButtonName)));
    // The page has to be up before the first gain, so that its top bar and the lobby's both follow
    // the record.
    ASSERT_TRUE(
        game_.runUntil([this] { return game_.find(TournamentLayer::kName) != nullptr; }, 2.0));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const std::size_t mark = game_.soundMark();
        row.gain();
        // Read right after the gain with no frame between, so the sound has to start inside the
        // Server call itself.
        const std::vector<std::string> played = game_.effectsPlayedSince(mark);
        // Counts the named effect only; other sounds may play beside it. Two would mean that both
        // bars had played it.
        EXPECT_EQ(std::count(played.begin(), played.end(), row.effect), 1);
        // Lets the animations of this gain run out before the next row starts.
        game_.advance(3.0);
    }
}

TEST_F(MenuSceneTest, TheRankButtonOpensTheLevelBoardAndThePagesBackButtonCloses) {
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    game_.answerEvery("loadRank", ScriptedAnswer::json(kLevelBoard));
    open();
    ASSERT_TRUE(game_.tap(bottomButton(MenuScene::kRankButtonName)));
    ASSERT_TRUE(game_.runUntil([this] { return game_.find(RankLayer::kName) != nullptr; }, 2.0));
    auto* board = dynamic_cast<RankLayer*>(game_.find(RankLayer::kName));
    ASSERT_NE(board, nullptr);
    // The board is a child of the lobby, which therefore stays the running scene underneath.
    EXPECT_EQ(board->getParent(), lobby_);
    EXPECT_EQ(board->getCategory(), 0);
    EXPECT_EQ(board->getRanks().size(), 1u);

    ASSERT_TRUE(game_.tap(backButtonOf(RankLayer::kName)));
    EXPECT_EQ(game_.find(RankLayer::kName), nullptr);
    // The lobby's own buttons take touches again.
    ASSERT_TRUE(game_.tap(bottomButton(MenuScene::kRankButtonName)));
    EXPECT_TRUE(game_.runUntil([this] { return game_.find(RankLayer::kName) != nullptr; }, 2.0));
}

TEST_F(MenuSceneTest, TheTopBarsSettingsButtonOpensTheSettingsOverTheLobby) {
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    open();
    const std::size_t mark = game_.soundMark();
    // The path starts at the bar itself, with no page name in front, so this is the lobby's own
    // top bar.
    ASSERT_TRUE(game_.tap(std::string(CommonTopLayer::kName) + "/" + CommonTopLayer::kBarName +
                          "/" + CommonTopLayer::kSettingName));
    EXPECT_EQ(game_.effectsPlayedSince(mark), std::vector<std::string>{"click"});
    auto* settings = dynamic_cast<SettingLayer*>(game_.find(SettingLayer::kName));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getParent(), lobby_);
    ASSERT_TRUE(game_.tap(std::string(SettingLayer::kName) + "/Window/CloseButton"));
    // The window is looked for one frame after the tap on its close button.
    game_.stepFrames(1);
    EXPECT_EQ(game_.find(SettingLayer::kName), nullptr);
}

}  // namespace
