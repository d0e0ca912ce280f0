/*
 * Opens each full-screen page in turn and drives the buttons of its top bar with simulated taps.
 * The kPages table pairs a page's node name with the scripted server answer it needs and the call
 * that opens it, and both tests loop over that table. Three entries share one node name, so each
 * round has to take its page away before the next one opens, or the lookup could find the old
 * page.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "account/SettingLayer.h"
#include "engine/scene/Scene.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/StatusLayer.h"
#include "tests/support/LayerFixture.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"

namespace {

constexpr const char* kRound =
    R"({"status":"ok","list":[{"gid":"1","prize":"5000","count":"600","total":"3000","players":"4"}]})";
constexpr const char* kResults =
    R"({"status":"ok","list":[{"gid":"1","prize":"20","place":"2","date":"1700000000"}]})";
constexpr const char* kRichesBoard =
    R"({"status":"ok","what":"1","list":[{"name":"","ucode":"12","self":"1","image":"","val":"3"}]})";

// One full-screen page, opened as its button opens it, and the answer it needs.
struct Page {
    const char* label;
    const char* name;
    // Null for a page that opens without asking the server; openPage then scripts nothing and
    // leaves answer unread.
    const char* endpoint;
    const char* answer;
    std::function<void()> open;
};

const Page kPages[] = {
    {"tournaments", TournamentLayer::kName, "loadTournament", kRound,
     [] { TournamentLayer::load(TournamentLayer::Tournaments, nullptr); }},
    {"history", TournamentLayer::kName, "loadTHistory", kResults,
     [] { TournamentLayer::load(TournamentLayer::Histories, nullptr); }},
    {"introduction", TournamentLayer::kName, nullptr, nullptr,
     [] { TournamentLayer::load(TournamentLayer::Introduction, nullptr); }},
    {"rank board", RankLayer::kName, "loadRank", kRichesBoard, [] { RankLayer::load(1, nullptr); }},
};

std::string barButton(const Page& page, const char* button) {
    return std::string(page.name) + "/" + CommonTopLayer::kName + "/" + CommonTopLayer::kBarName +
           "/" + button;
}

class PageTopBarTest : public LayerFixture {
protected:
    // Returns null if the page has not appeared within 2 seconds, so callers assert on the result.
    // The answer is scripted first because page.open may send the request at once.
    engine::Node* openPage(const Page& page) {
        if (page.endpoint != nullptr) {
            game_.answerEvery(page.endpoint, ScriptedAnswer::json(page.answer));
        }
        page.open();
        game_.runUntil([this, &page] { return game_.find(page.name) != nullptr; }, 2.0);
        game_.stepFrames(2);
        return game_.find(page.name);
    }
};

TEST_F(PageTopBarTest, EveryPageCarriesTheLayerBarWhoseBackButtonClosesThePage) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.label);
        engine::Node* shown = openPage(page);
        ASSERT_NE(shown, nullptr);
        auto* bar = dynamic_cast<CommonTopLayer*>(shown->getChildByName(CommonTopLayer::kName));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getParentKind(), CTLParentLayer);
        EXPECT_EQ(bar->getBar()->getChildByName(CommonTopLayer::kNetworkName), nullptr);
        // Taken after the page has opened, so only the sounds of the back tap are compared.
        const std::size_t mark = game_.soundMark();
        ASSERT_TRUE(game_.tap(barButton(page, CommonTopLayer::kBackName)));
        EXPECT_EQ(game_.effectsPlayedSince(mark), std::vector<std::string>{"click"});
        EXPECT_EQ(game_.find(page.name), nullptr);
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
    }
    // The message is streamed only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(log_.missing().empty()) << log_.missing().front();
}

TEST_F(PageTopBarTest, TheSettingsAndStatusButtonsOpenTheirScreensOnThePage) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.label);
        engine::Node* shown = openPage(page);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(game_.tap(barButton(page, CommonTopLayer::kSettingName)));
        auto* settings = dynamic_cast<SettingLayer*>(shown->getChildByName(SettingLayer::kName));
        ASSERT_NE(settings, nullptr);
        // The settings popup sits on the page and takes the touches.
        ASSERT_TRUE(
            game_.tap(std::string(page.name) + "/" + SettingLayer::kName + "/Window/CloseButton"));
        // The popup has to be gone before the next tap, or it would take the touch meant for the
        // status button.
        game_.stepFrames(1);
        EXPECT_EQ(shown->getChildByName(SettingLayer::kName), nullptr);

        ASSERT_TRUE(game_.tap(barButton(page, CommonTopLayer::kStatusName)));
        EXPECT_NE(dynamic_cast<StatusLayer*>(shown->getChildByName(StatusLayer::kName)), nullptr);
        // Takes the status screen away too, since that is a child of the page.
        shown->removeFromParent();
    }
}

}  // namespace
