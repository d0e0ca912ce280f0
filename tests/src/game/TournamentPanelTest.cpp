/*
 * Drives a real game scene against scripted answers of one polled endpoint and reads the
 * tournament panel back through node paths. Each test queues its answers first, opens the scene,
 * steps two frames so the first answer lands, then moves time on or taps. The path constants and
 * the answer builder are shared by the tests, so a change to either shifts the expected values of
 * several of them. Between them the tests follow a round from its first answer through refresh,
 * countdown and failed polls to the removal of the scene.
 */
#include <string>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/GameWidgets.h"
#include "game/TournamentPanel.h"
#include "game/TournamentPanelViews.h"
#include "lobby/NodeFactory.h"
#include "net/CipherUtils.h"
#include "tests/src/game/GameSceneFixture.h"
#include "tests/support/LocalizedDeviceHooks.h"
#include "ui/CommonUtils.h"

namespace {

constexpr const char* kEndpoint = "loadTournamentRank";
// These strings are built at start-up from one another, in the order of their declaration, so a
// path has to stay below the one it extends. Those ending in a slash are prefixes for a child's
// name; kSideButton and kMore have none because they are tapped as they are.
const std::string kPanel = std::string(GameScene::kLayerName) + "/" + TournamentPanel::kName;
const std::string kSideButton = kPanel + "/" + TournamentPanel::kSideButtonName;
const std::string kContent = kPanel + "/" + TournamentPanel::kContentName + "/";
const std::string kStrip = kContent + TournamentPanel::kTimeStripName + "/";
const std::string kMore = kContent + TournamentPanel::kMoreButtonName;
const std::string kPrizeList = kContent + TournamentPanel::kPrizeListName + "/";

// The index counts from 0 while the place shown in the row counts from 1, so rankRow(0, ...) reads
// the first place.
std::string rankRow(int index, const char* part) {
    return kContent + NodeFactory::numbered(TournamentPanelViews::kRankRowName, index) + "/" + part;
}

// A running round: `count` of `total` seconds left, two leading places (one a guest without a
// name) and twelve prize entries.
std::string roundAnswer(int count, int total, const std::string& players = "7") {
    // Place p gets a prize of 100 - p and a half: the first is 99.5, the tenth 90.5 and the
    // twelfth 88.5. The comma goes before each entry but the first, which keeps the array valid
    // JSON.
    std::string prizes;
    for (int place = 1; place <= 12; ++place) {
        prizes += (place > 1 ? "," : "") + std::string(R"({"ranking":")") + std::to_string(place) +
                  R"(","prize":")" + std::to_string(100 - place) + R"(.5"})";
    }
    // Numbers travel as quoted strings, and a name travels in base64. The second place has an
    // empty name and a ucode, which is what makes it a guest.
    return R"({"status":"ok","prize":"999.5","count":")" + std::to_string(count) +
           R"(","total":")" + std::to_string(total) + R"(","players":")" + players +
           R"(","ranks":[{"ranking":"1","score":"1500","self":"0","image":"","name":")" +
           CipherUtils::base64Encrypt("Alice") +
           R"("},{"ranking":"2","score":"999.5","self":"1","image":"","name":"","ucode":"123"}],)"
           R"("prizes":[)" +
           prizes + "]}";
}

class TournamentPanelTest : public GameSceneFixture {
protected:
    // The guest names of the ranks come from the string table through the record's hooks.
    TournamentPanelTest() { installLocalizedDeviceHooks(); }
    std::string labelAt(const std::string& path) {
        auto* label = dynamic_cast<engine::Label*>(game_.find(path));
        return label != nullptr ? label->getString() : "<none>";
    }
    TournamentPanel* panel() { return scene_->getTournamentPanel(); }
    float arrowScaleX() {
        return panel()
            ->getChildByName(TournamentPanel::kSideButtonName)
            ->getChildByName(TournamentPanel::kArrowName)
            ->getScaleX();
    }
    // Opens the game with every poll answered by `answer`.
    void openWith(const std::string& answer) {
        // The answer has to be in place before open(), because the first poll belongs to the
        // opening. The two frames afterwards let it reach the panel.
        game_.answerEvery(kEndpoint, ScriptedAnswer::json(answer));
        open();
        game_.stepFrames(2);
    }
};

TEST_F(TournamentPanelTest, ARunningRoundOpensThePanelWithItsTimePoolPlayersAndPlaces) {
    struct Case {
        int count;
        int total;
        float percent;
        const char* bar;
    };
    // A round of unknown length ("total" 0) shows an empty bar rather than dividing by zero.
    const Case cases[] = {{10, 100, 10.0f, "game-sidebar-time2.png"},
                          {60, 100, 60.0f, "game-sidebar-time1.png"},
                          {30, 0, 0.0f, "game-sidebar-time2.png"}};
    // Each pass opens the game anew. The label checks below the loop read the game of the last
    // case, which works because the cases differ in time alone and share pool, players and places.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.total));
        openWith(roundAnswer(c.count, c.total));
        ASSERT_TRUE(panel()->isOpen());
        // The arrow is mirrored while the panel is open and back at 1 when it is closed.
        EXPECT_EQ(arrowScaleX(), -1.0f);
        // Slid right by the content's width less the overlap.
        EXPECT_FLOAT_EQ(panel()->getPositionX(),
                        panel()->getContentSize().width / 2 + TournamentPanel::kContentWidth - 5);
        auto* bar = dynamic_cast<engine::ProgressTimer*>(
            game_.find(kStrip + TournamentPanel::kTimeBarName));
        // An assertion, as the lines below follow the pointer.
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent);
        EXPECT_EQ(bar->getSprite()->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.bar));
        EXPECT_EQ(labelAt(kStrip + TournamentPanel::kTimeLabelName),
                  CommonUtils::formatTime(c.count, true));
    }
    // Amounts with a fraction are shown with two decimals, 999.5 as "999.50", while the whole
    // score 1500 further down stays "1500".
    EXPECT_EQ(labelAt(kContent + TournamentPanelViews::kPoolName), "999.50");
    EXPECT_EQ(labelAt(kContent + TournamentPanelViews::kPlayersName), "7");
    EXPECT_EQ(labelAt(rankRow(0, TournamentPanelViews::kNameName)), "Alice");
    EXPECT_EQ(labelAt(rankRow(0, TournamentPanelViews::kPlaceName)), "1");
    EXPECT_EQ(labelAt(rankRow(0, TournamentPanelViews::kScoreName)), "1500");
    // With no name in the answer the row joins the translated guest word and the ucode.
    EXPECT_EQ(labelAt(rankRow(1, TournamentPanelViews::kNameName)),
              GameWidgets::text("GuestName") + " 123");
    EXPECT_EQ(labelAt(rankRow(1, TournamentPanelViews::kScoreName)), "999.50");
    // Two places: the third row stays empty.
    ASSERT_NE(game_.find(kContent + NodeFactory::numbered(TournamentPanelViews::kRankRowName, 2)),
              nullptr);
    // The row itself was found just above, so a missing label here means an empty row and not a
    // wrong path.
    EXPECT_EQ(game_.find(rankRow(2, TournamentPanelViews::kNameName)), nullptr);
}

TEST_F(TournamentPanelTest, TheSideButtonTogglesThePanelAndThePrizeListSurvivesARefresh) {
    openWith(roundAnswer(600, 3000));
    ASSERT_TRUE(panel()->isOpen());
    ASSERT_TRUE(game_.tap(kSideButton));
    EXPECT_FALSE(panel()->isOpen());
    EXPECT_EQ(arrowScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel()->getPositionX(), panel()->getContentSize().width / 2);
    // It opened by itself once on this visit; the next answer leaves it closed.
    game_.advance(GameScene::kTournamentPollSeconds + 0.2);
    // One request came from the opening and one from the wait. The extra 0.2 seconds carry the
    // clock past the poll interval and leave time for the answer to be handled.
    EXPECT_EQ(game_.requestCount(kEndpoint), 2u);
    EXPECT_FALSE(panel()->isOpen());

    ASSERT_TRUE(game_.tap(kSideButton));
    ASSERT_TRUE(game_.tap(kMore));
    // Row index 9 is the tenth place, with 100 - 10 and a half as its prize. Index 10 must be
    // missing although the answer carries twelve entries, so the list ends after ten.
    const std::string tenth =
        kPrizeList + NodeFactory::numbered(TournamentPanelViews::kPrizeRowName, 9);
    EXPECT_EQ(labelAt(tenth + "/" + TournamentPanelViews::kPlaceName), "10");
    EXPECT_EQ(labelAt(tenth + "/" + TournamentPanelViews::kPrizeName), "90.50");
    EXPECT_EQ(
        game_.find(kPrizeList + NodeFactory::numbered(TournamentPanelViews::kPrizeRowName, 10)),
        nullptr);
    const std::string moreLabel = kMore + "/" + TournamentPanel::kMoreLabelName;
    EXPECT_EQ(labelAt(moreLabel), GameWidgets::text("Back"));
    // The next answer rebuilds the open panel with its list.
    game_.answerEvery(kEndpoint, ScriptedAnswer::json(roundAnswer(600, 3000, "8")));
    game_.advance(GameScene::kTournamentPollSeconds + 0.2);
    // The new player count shows that the refresh did reach the panel. Without it the list could
    // seem to survive simply because nothing was rebuilt.
    EXPECT_EQ(labelAt(kContent + TournamentPanelViews::kPlayersName), "8");
    EXPECT_NE(game_.find(tenth), nullptr);
    EXPECT_EQ(labelAt(moreLabel), GameWidgets::text("Back"));
    // A second tap on the same button closes the list and turns its label from "Back" to "Prizes"
    // again.
    ASSERT_TRUE(game_.tap(kMore));
    EXPECT_EQ(game_.find(tenth), nullptr);
    EXPECT_EQ(labelAt(moreLabel), GameWidgets::text("Prizes"));
}

TEST_F(TournamentPanelTest, TheCountdownRunsEverySecondAndEndsInTheAnnouncement) {
    // The answer for call 1 goes before the general one, so the round starts with 3 seconds left
    // and later polls report no round.
    game_.answerCall(kEndpoint, 1, ScriptedAnswer::json(roundAnswer(3, 100)));
    game_.answerEvery(kEndpoint, ScriptedAnswer::json(roundAnswer(0, 0)));
    open();
    game_.stepFrames(2);
    const std::string timeLabel = kStrip + TournamentPanel::kTimeLabelName;
    game_.advance(1.0);
    EXPECT_EQ(labelAt(timeLabel), CommonUtils::formatTime(2, true));
    // The label's tag carries the remaining seconds as a number beside the formatted text.
    EXPECT_EQ(game_.find(timeLabel)->getTag(), 2);
    // One second has passed already, so these two bring 3 down to 0. The time label goes and the
    // announcement takes its place, but the panel stays open.
    game_.advance(2.0);
    EXPECT_EQ(panel()->getInfo().seconds, 0);
    ASSERT_TRUE(panel()->isOpen());
    EXPECT_EQ(game_.find(timeLabel), nullptr);
    EXPECT_NE(game_.find(kContent + TournamentPanelViews::kComingName), nullptr);

    // Without a running round the panel stays closed; the side button shows the announcement.
    openWith(roundAnswer(0, 0));
    EXPECT_FALSE(panel()->isOpen());
    ASSERT_TRUE(game_.tap(kSideButton));
    EXPECT_NE(game_.find(kContent + TournamentPanelViews::kComingName), nullptr);
}

TEST_F(TournamentPanelTest, ThePollGoesOnAfterFailuresAndEndsWithTheScene) {
    // Calls count from 1: a good answer, a refusal by the server and a broken transport. Call 4
    // has no script and so stays pending, which the end of the test needs.
    game_.answerCall(kEndpoint, 1, ScriptedAnswer::json(roundAnswer(600, 3000)));
    game_.answerCall(kEndpoint, 2, ScriptedAnswer::statusFail());
    game_.answerCall(kEndpoint, 3, ScriptedAnswer::transportFailure());
    open();
    game_.stepFrames(2);
    ASSERT_EQ(game_.requestCount(kEndpoint), 1u);
    const std::optional<ScriptedServer::Request> first = game_.server().lastRequest(kEndpoint);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->parameters.at("game"), "1");
    EXPECT_EQ(first->parameters.at("me"), GameHarness::kIdCode);
    // One wait must give exactly one more request. A failure that stopped the poll would leave the
    // count behind, and one that started a second timer would push it ahead.
    for (std::size_t polls = 2; polls <= 4; ++polls) {
        game_.advance(GameScene::kTournamentPollSeconds + 0.2);
        EXPECT_EQ(game_.requestCount(kEndpoint), polls);
        // A failed answer leaves the last round on the open panel.
        EXPECT_EQ(labelAt(kContent + TournamentPanelViews::kPlayersName), "7");
    }
    // Both kinds of failure pass without a message to the player.
    EXPECT_TRUE(game_.messageBoxes().texts().empty());

    // The fourth poll is left unanswered; the scene goes (and is freed) with it still out, and
    // its late answer is dropped.
    game_.runScene(engine::Scene::create());
    // The old scene is freed by now, so the fixture's pointer to it must not be followed again.
    scene_ = nullptr;
    game_.stepFrames(2);
    // This succeeds only if a request is still out, which proves that the scene went away in the
    // middle of a poll.
    ASSERT_TRUE(game_.answerPending(kEndpoint, ScriptedAnswer::json(roundAnswer(500, 3000))));
    game_.stepFrames(2);
    // Three further intervals add no request to the four, so the timer ended with its scene.
    game_.advance(3 * GameScene::kTournamentPollSeconds);
    EXPECT_EQ(game_.requestCount(kEndpoint), 4u);
}

}  // namespace
