/*
 * Drives the tournament layer through a simulated game with scripted server answers and checks its
 * pages, rows, countdown, refresh and taps. A test builds JSON with row and listOf, opens the
 * layer through openList or TournamentLayer::load, then advances game time and looks the nodes up
 * again by path or by cell. Answers have to be scripted before the step that sends the request.
 * The user level decides which rows the list keeps, so a test that needs several rows raises it
 * before opening.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LoadingScene.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "net/Server.h"
#include "tests/support/LayerFixture.h"
#include "tournament/TournamentLayer.h"
#include "tournament/TournamentRows.h"

namespace {

const std::string kTablePath = "TournamentLayer/TopLayer/Content/table";

// The comma goes in front of each row but the first, so an empty vector gives a valid answer with
// an empty list.
std::string listOf(const std::vector<std::string>& rows) {
    std::string json = R"({"status":"ok","list":[)";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        json += (i == 0 ? "" : ",") + rows[i];
    }
    return json + "]}";
}

// The numbers are written as quoted strings, as in the other scripted answers. Prize and players
// are fixed because the tests using this vary only the theme and the time.
std::string row(int gid, long count, long total) {
    return R"({"gid":")" + std::to_string(gid) + R"(","prize":"5000","count":")" +
           std::to_string(count) + R"(","total":")" + std::to_string(total) + R"(","players":"4"})";
}

class TournamentLayerTest : public LayerFixture {
protected:
    // Looked up afresh on each call, because a tab change puts a new layer in the old one's place
    // and a kept pointer would still mean the old one.
    TournamentLayer* layer() const {
        return dynamic_cast<TournamentLayer*>(game_.find(TournamentLayer::kName));
    }
    engine::TableView* table() const {
        return dynamic_cast<engine::TableView*>(game_.find(kTablePath));
    }
    // Opens page 0 with `rows` through the lobby's call.
    TournamentLayer* openList(const std::vector<std::string>& rows) {
        // Covers the first request only. Tests that let the game run on to a refresh script the
        // later answers themselves with answerEvery.
        game_.answerCall("loadTournament", 1, ScriptedAnswer::json(listOf(rows)));
        TournamentLayer::open();
        game_.runUntil([this] { return layer() != nullptr; }, 2.0);
        game_.stepFrames(3);
        return layer();
    }
    // Reads the label in box 3 of the row. The table must be on screen and the row must have a
    // cell in use, since each lookup is dereferenced directly.
    std::string timeText(std::size_t index) const {
        engine::TableViewCell* cell = table()->cellAtIndex(index);
        auto* label = dynamic_cast<engine::Label*>(
            TournamentRows::box(*cell, 3)->getChildByName(TournamentRows::kTimeLabelName));
        return label->getString();
    }
};

TEST_F(TournamentLayerTest, TheListShowsOneRowPerOpenThemeWithoutMissingPictures) {
    TournamentLayer* shown = openList({row(1, 600, 3000), row(3, 600, 3000), row(2, 100, 3000)});
    ASSERT_NE(shown, nullptr);
    // Three rows are sent but only one theme is open at the level the fixture starts with. The
    // tests below that set level 30 keep all their rows.
    EXPECT_EQ(shown->getTournaments().size(), 1u);
    EXPECT_EQ(table()->getNumberOfCellsInUse(), 1u);
    // 600 seconds are ten minutes.
    EXPECT_EQ(timeText(0), "10:00");
    EXPECT_TRUE(log_.missing().empty()) << log_.missing().front();
}

TEST_F(TournamentLayerTest, AnEmptyListOrHistoryShowsTheSpeechBox) {
    ASSERT_NE(openList({}), nullptr);
    EXPECT_NE(game_.find("TournamentLayer/TopLayer/Content/Empty"), nullptr);
    // Scripted before the tap, because the tap on the tab is what sends the history request.
    game_.answerCall("loadTHistory", 1, ScriptedAnswer::json(listOf({})));
    ASSERT_TRUE(game_.tap("TournamentLayer/TopLayer/Tab1"));
    // The layer is tested for null first, as this runs on each poll while one page replaces the
    // other.
    ASSERT_TRUE(game_.runUntil([this] { return layer() && layer()->getPage() == 1; }, 2.0));
    EXPECT_NE(game_.find("TournamentLayer/TopLayer/Content/Empty"), nullptr);
}

TEST_F(TournamentLayerTest, RefusalsAndFailuresShowTheirMessageAndOpenNothing) {
    game_.signOut();
    TournamentLayer::load(0, nullptr);
    game_.stepFrames(2);
    game_.signIn();
    game_.answerCall("loadTournament", 1, ScriptedAnswer::statusFail());
    TournamentLayer::load(0, nullptr);
    game_.stepFrames(5);
    EXPECT_EQ(layer(), nullptr);
    // One message comes from the load refused while signed out and one from the answer with a
    // failed status.
    EXPECT_EQ(game_.messageBoxes().texts().size(), 2u);
}

TEST_F(TournamentLayerTest, CountdownsGoOnFromTheStoredSecondsWhenAnotherRowEnds) {
    Server::setUserLevel(30);
    ASSERT_NE(openList({row(1, 2, 100), row(2, 500, 3000), row(3, 2, 100)}), nullptr);
    // No later request gets an answer, so what the table shows from here on comes from the
    // countdown alone and not from a fresh list.
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    game_.advance(1.0);
    // 500 seconds less one tick are 499, which is 8 minutes 19. The next tick gives 498, read at
    // index 0 because the row above has gone by then.
    EXPECT_EQ(timeText(1), "08:19");
    // Rows 1 and 3 reach their last second together and both go at the next tick.
    game_.advance(1.0);
    ASSERT_EQ(layer()->getTournaments().size(), 1u);
    EXPECT_EQ(layer()->getTournaments().front().gid, 2);
    EXPECT_EQ(timeText(0), "08:18");
    EXPECT_EQ(table()->getNumberOfCellsInUse(), 1u);
}

TEST_F(TournamentLayerTest, ALowTimeRowShowsTheSecondBarAndNoLengthIsEmpty) {
    Server::setUserLevel(30);
    // 11 % left becomes 10 % at the first tick, which switches the picture.
    ASSERT_NE(openList({row(1, 10, 100), row(2, 50, 0), row(3, 11, 100), row(4, 50, 100)}),
              nullptr);
    game_.answerEvery("loadTournament", ScriptedAnswer::never());
    struct Case {
        float percent;
        const char* frame;
        float percentAfterTick;
        const char* frameAfterTick;
    };
    // In the order of the rows sent above, since one index picks both the case and the cell.
    const Case cases[] = {
        {10.0f, TournamentRows::kLowTimeFrame, 9.0f, TournamentRows::kLowTimeFrame},
        {0.0f, TournamentRows::kLowTimeFrame, 0.0f, TournamentRows::kLowTimeFrame},
        {11.0f, TournamentRows::kTimeFrame, 10.0f, TournamentRows::kLowTimeFrame},
        {50.0f, TournamentRows::kTimeFrame, 49.0f, TournamentRows::kTimeFrame},
    };
    // Fetches the cell anew on each call, so the checks after the tick do not depend on the same
    // cell still being in use.
    const auto bar = [this](std::size_t index) {
        return dynamic_cast<engine::ProgressTimer*>(
            TournamentRows::box(*table()->cellAtIndex(index), 3)
                ->getChildByName(TournamentRows::kTimeBarName));
    };
    const auto frame = [](const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    };
    // The first pass checks the rows as opened, the second after the one-second advance that ends
    // the first pass.
    for (bool ticked : {false, true}) {
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const Case& c = cases[index];
            ASSERT_NE(bar(index), nullptr);
            EXPECT_FLOAT_EQ(bar(index)->getPercentage(), ticked ? c.percentAfterTick : c.percent)
                << "row " << index << (ticked ? " after a tick" : "");
            // Compares pointers: the bar must show the very frame that the cache holds under that
            // name.
            EXPECT_EQ(bar(index)->getSprite()->getSpriteFrame(),
                      frame(ticked ? c.frameAfterTick : c.frame))
                << "row " << index << (ticked ? " after a tick" : "");
        }
        game_.advance(1.0);
    }
}

TEST_F(TournamentLayerTest, AReusedCellHoldsOnlyItsNewRow) {
    Server::setUserLevel(30);
    std::vector<std::string> rows;
    for (int gid = 1; gid <= 6; ++gid) {
        rows.push_back(row(gid, 600, 3000));
    }
    ASSERT_NE(openList(rows), nullptr);
    engine::TableView* list = table();
    // Going to one end of the list and then the other makes rows leave the view and come back,
    // which is when cells are reused.
    list->setContentOffset(list->maxContainerOffset());
    game_.stepFrames(1);
    list->setContentOffset(list->minContainerOffset());
    game_.stepFrames(1);
    ASSERT_GT(list->getNumberOfCellsFreed() + list->getNumberOfCellsInUse(), 0u);
    for (std::size_t index = 0; index < 6; ++index) {
        // A row outside the view may have no cell, so a null result is skipped.
        if (engine::TableViewCell* cell = list->cellAtIndex(index)) {
            // A cell that still held the children of an earlier row would count more than 4.
            EXPECT_EQ(cell->getChildrenCount(), 4u) << "row " << index;
        }
    }
}

TEST_F(TournamentLayerTest, ATapOnARowOpensTheGameButADragDoesNot) {
    ASSERT_NE(openList({row(1, 600, 3000)}), nullptr);
    engine::Node* box = TournamentRows::box(*table()->cellAtIndex(0), 1);
    const engine::Vec2 centre = engine::testing::Harness::worldCentre(box);
    // The drag starts on the row itself, so only the movement tells it from a tap. It must send no
    // request and leave no mask on the row.
    game_.engine().drag(centre, centre + engine::Vec2{0.0f, 60.0f}, 6);
    game_.stepFrames(3);
    EXPECT_EQ(game_.requestCount("loadGameInfo"), 0u);
    EXPECT_EQ(table()->cellAtIndex(0)->getChildByName(TournamentRows::kMaskName), nullptr);
    // Waits for the list to come to rest, so that the next touch counts as a tap on the row and
    // not as part of the scroll.
    game_.runUntil([this] { return !table()->isScrolling(); }, 2.0);
    game_.engine().tap(TournamentRows::box(*table()->cellAtIndex(0), 1));
    game_.stepFrames(2);
    // The game of the row's theme is asked for, as the lobby opens a theme.
    const auto gameInfo = game_.server().lastRequest("loadGameInfo");
    ASSERT_TRUE(gameInfo.has_value());
    EXPECT_EQ(gameInfo->parameters.at("gid"), "1");
}

TEST_F(TournamentLayerTest, TheAutoRefreshStopsOnceTheBackButtonClosedTheLayer) {
    ASSERT_NE(openList({row(1, 600, 3000)}), nullptr);
    game_.answerEvery("loadTournament", ScriptedAnswer::json(listOf({row(1, 300, 3000)})));
    // Long enough for one refresh: the second request goes out and its answer replaces the 600
    // seconds by 300.
    game_.advance(10.5);
    EXPECT_EQ(game_.requestCount("loadTournament"), 2u);
    EXPECT_EQ(layer()->getTournaments().front().count, 300);
    // The third answer comes 2 seconds late, so it can still be on its way when the back button
    // closes the layer.
    game_.answerEvery("loadTournament", ScriptedAnswer::json(listOf({})).lateBySeconds(2.0));
    game_.advance(9.5);
    EXPECT_EQ(game_.requestCount("loadTournament"), 3u);
    ASSERT_TRUE(game_.tap("TournamentLayer/TopLayer/Bar/BackButton"));
    EXPECT_EQ(layer(), nullptr);
    // Covers the late answer and more than two further refresh periods; the request count must
    // stay at 3.
    game_.advance(25.0);
    EXPECT_EQ(game_.requestCount("loadTournament"), 3u);
}

TEST_F(TournamentLayerTest, TheIntroductionTabAddsItsPageBeforeTheOldOneGoes) {
    ASSERT_NE(openList({row(1, 600, 3000)}), nullptr);
    const std::size_t requests = game_.requestCount("loadTournament");
    ASSERT_TRUE(game_.tap("TournamentLayer/TopLayer/Tab2"));
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getPage(), TournamentLayer::Introduction);
    // A single child in the scene means that the old layer has gone and the new one is not
    // doubled.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_NE(game_.find("TournamentLayer/TopLayer/Content/Introduction"), nullptr);
    // The introduction needs no list, so the count taken before the tap must not have grown.
    EXPECT_EQ(game_.requestCount("loadTournament"), requests);
}

TEST_F(TournamentLayerTest, AFailedTabKeepsTheOldPageAndTheShownTabIsDisabled) {
    ASSERT_NE(openList({row(1, 600, 3000)}), nullptr);
    // Tab0 belongs to the page on show, which is why it cannot be pressed.
    EXPECT_FALSE(
        static_cast<engine::Control*>(game_.find("TournamentLayer/TopLayer/Tab0"))->isEnabled());
    game_.answerCall("loadTHistory", 1, ScriptedAnswer::transportFailure());
    ASSERT_TRUE(game_.tap("TournamentLayer/TopLayer/Tab1"));
    game_.stepFrames(5);
    // The page changes only once its answer has come, so after a failed request the old one is
    // still there, with one message.
    EXPECT_EQ(layer()->getPage(), TournamentLayer::Tournaments);
    EXPECT_EQ(game_.messageBoxes().texts().size(), 1u);
}

TEST_F(TournamentLayerTest, HistoryRowsShareTheirResult) {
    game_.answerCall("loadTHistory", 1,
                     ScriptedAnswer::json(listOf(
                         {R"({"gid":"2","prize":"12.5","place":"3","date":"1700000000"})"})));
    TournamentLayer::load(1, nullptr);
    ASSERT_TRUE(game_.runUntil([this] { return layer() != nullptr; }, 2.0));
    game_.stepFrames(3);
    // Taken just before the tap on the share button, so the sounds of opening the page are left
    // out.
    const std::size_t mark = game_.soundMark();
    engine::Node* share = TournamentRows::box(*table()->cellAtIndex(0), 4)
                              ->getChildByName(TournamentRows::kShareName);
    ASSERT_NE(share, nullptr);
    game_.engine().tap(share);
    game_.stepFrames(2);
    EXPECT_EQ(game_.effectsPlayedSince(mark), std::vector<std::string>{"click"});
}

}  // namespace
