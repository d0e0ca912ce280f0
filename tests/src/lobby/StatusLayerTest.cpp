/*
 * Checks the three pages of the status screen: the way to the next status, the benefits grid and
 * the questions list, and the tabs that switch between them. The tests set the status in the
 * Server record, open a page on the fixture's scene and read the labels and boxes among its
 * content's children. A tab does not change the open layer; it puts a new StatusLayer into the
 * same parent, so the tests look the layer up again after a switch.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollView.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/StatusLayer.h"
#include "net/Server.h"
#include "tests/src/lobby/LobbyFixture.h"

namespace {

class StatusLayerTest : public LobbyFixture {
protected:
    // The page is built from the record as it stands, so status level and points are set before
    // this call.
    StatusLayer* open(int page) {
        StatusLayer* status = StatusLayer::create(page);
        EXPECT_NE(status, nullptr);
        scene_->addChild(status);
        return status;
    }
    // Gives null when the bar has no child of that name or the child is not a button.
    static engine::PushButton* tab(const StatusLayer& status, int page) {
        return dynamic_cast<engine::PushButton*>(
            status.getTopBar()->getChildByName(StatusLayer::kTabNames[page]));
    }
    // Reads direct child labels only, so text inside a nested box needs a call on that box.
    static std::vector<std::string> texts(const engine::Node& node) {
        std::vector<std::string> found;
        for (engine::Label* label : childrenOf<engine::Label>(node)) {
            found.push_back(label->getString());
        }
        return found;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Asked anew after each tap, since the result shows both how many layers the scene holds and
    // which one is current.
    std::vector<StatusLayer*> statusLayers() const { return childrenOf<StatusLayer>(*scene_); }
};

TEST_F(StatusLayerTest, TheStatusPageShowsTheWayToTheNextLevel) {
    const struct {
        unsigned level;
        unsigned long points;
        const char* percent;
        const char* current;
        const char* next;
        const char* missing;
    } cases[] = {
        {2, 2500, "50%", "Silver", "Gold", "2500"},
        // No status yet: status 1 now, 2 next.
        {0, 0, "0%", "Bronze", "Silver", "500"},
    };
    // Level 2 with 2500 of 5000 points is halfway to the next status. Level 0 is treated as status
    // 1, with all 500 points still to go.
    for (const auto& row : cases) {
        Server::setUserStatusLevel(row.level);
        Server::setUserStatusPoints(row.points);
        StatusLayer* status = open(StatusLayer::kStatusPage);
        const std::vector<std::string> shown = texts(*status->getContent());
        EXPECT_TRUE(contains(shown, row.percent)) << row.level;
        EXPECT_TRUE(contains(shown, row.current)) << row.level;
        EXPECT_TRUE(contains(shown, row.next)) << row.level;
        EXPECT_TRUE(contains(shown, row.missing)) << row.level;
        EXPECT_EQ(status->getContent()->getChildByName(StatusLayer::kMaxStatusName), nullptr);
        // Removed so that the next row opens on an empty scene.
        status->removeFromParent();
    }
}

TEST_F(StatusLayerTest, TheHighestStatusShowsMaxStatusAndNoBar) {
    Server::setUserStatusLevel(6);
    Server::setUserStatusPoints(3500000);
    StatusLayer* status = open(StatusLayer::kStatusPage);
    EXPECT_NE(status->getContent()->getChildByName(StatusLayer::kMaxStatusName), nullptr);
    // With no next status there is nothing to measure against, so the percentage must be absent;
    // the player's own points are still shown.
    EXPECT_EQ(status->getContent()->getChildByName(StatusLayer::kPercentName), nullptr);
    EXPECT_TRUE(contains(texts(*status->getContent()), "3500000"));
}

TEST_F(StatusLayerTest, TheBenefitsPageIsASevenBySevenGridOfTheTable) {
    StatusLayer* status = open(StatusLayer::kBenefitsPage);
    const std::vector<engine::LayerColor*> cells =
        childrenOf<engine::LayerColor>(*status->getContent());
    ASSERT_EQ(cells.size(), 49u);
    // The cells were added row by row, so row 2, column 3 is child 2 * 7 + 3 = 17. A cell without
    // a label gives an empty string. Row 0 and column 0 are the headings, which is why the table
    // values start at 1, 1.
    auto cellText = [&cells](int row, int column) {
        const std::vector<std::string> inside =
            texts(*cells[static_cast<std::size_t>(row * 7 + column)]);
        return inside.empty() ? std::string() : inside.front();
    };
    EXPECT_EQ(cellText(1, 1), "x1");
    EXPECT_EQ(cellText(2, 3), "x2.5");
    EXPECT_EQ(cellText(6, 6), "+100%");
    EXPECT_EQ(cellText(3, 0), LocalLanguage::getInstance()->localizedString("StatusBenefits_3"));
    EXPECT_EQ(cellText(0, 4), "");
    // Columns 1..6 share the width by 7.2, column 0 takes the rest.
    const float width = status->getContent()->getContentSize().width;
    // With a width of 800, 788 / 7.2 is 109.4 and is cut to 109. Six such columns take 654 and
    // leave 134 for column 0. Each cell is drawn 2 narrower than its column, so the sizes would be
    // 107 and 132.
    const float columnWidth = std::floor((width - 12.0f) / 7.2f);
    EXPECT_FLOAT_EQ(cells[1]->getContentSize().width, columnWidth - 2.0f);
    EXPECT_FLOAT_EQ(cells[0]->getContentSize().width, width - 12.0f - 6.0f * columnWidth - 2.0f);
}

TEST_F(StatusLayerTest, TheQuestionsPageListsEveryAnswerLineBehindABulletScrolledToTheTop) {
    StatusLayer* status = open(StatusLayer::kQuestionsPage);
    auto* scroll = dynamic_cast<engine::ScrollView*>(
        status->getContent()->getChildByName(StatusLayer::kScrollName));
    // Later lines follow this pointer, so the test stops here when the scroll view is missing.
    ASSERT_NE(scroll, nullptr);
    std::size_t lines = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string answer =
            LocalLanguage::getInstance()->localizedString("StatusFAQ_" + std::to_string(i) + "_1");
        std::size_t start = 0;
        // Counts the lines that have text, as only those get a bullet. For "a", an empty line and
        // "b" it finds 2. When no line break is left, find returns npos and min turns it into the
        // end of the text, which closes the last line and ends the loop.
        while (start <= answer.size()) {
            const std::size_t end = std::min(answer.find('\n', start), answer.size());
            lines += end > start ? 1 : 0;
            start = end + 1;
        }
    }
    std::size_t bullets = 0;
    for (engine::LayerColor* box : childrenOf<engine::LayerColor>(*scroll->getContainer())) {
        // Each sprite directly inside a question's box is taken as one bullet.
        bullets += childrenOf<engine::Sprite>(*box).size();
    }
    EXPECT_EQ(bullets, lines);
    EXPECT_EQ(childrenOf<engine::LayerColor>(*scroll->getContainer()).size(), 6u);
    // The offset is that of the container's lower edge, so the top is in view at view height minus
    // container height: 400 - 1000 = -600, for example.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y,
                    scroll->getViewSize().height - scroll->getContainerSize().height);
}

TEST_F(StatusLayerTest, ATabReplacesThePageInTheSameHostAndTheShownTabDoesNothing) {
    StatusLayer* status = open(StatusLayer::kStatusPage);
    EXPECT_FALSE(tab(*status, StatusLayer::kStatusPage)->isEnabled());
    // The shown page's tab is disabled, so the tap must leave the very same layer in place and not
    // an equal new one.
    harness_.tap(tab(*status, StatusLayer::kStatusPage));
    ASSERT_EQ(statusLayers().size(), 1u);
    EXPECT_EQ(statusLayers()[0], status);

    // Forgets earlier sounds, so that the first effect is the one from this tap.
    harness_.audio().clear();
    harness_.tap(tab(*status, StatusLayer::kBenefitsPage));
    EXPECT_EQ(effects().front(), "click.mp3");
    ASSERT_EQ(statusLayers().size(), 1u);
    // The layer opened first has been replaced, so its pointer must not be used from here on.
    StatusLayer* benefits = statusLayers()[0];
    EXPECT_EQ(benefits->getPage(), StatusLayer::kBenefitsPage);
    EXPECT_FALSE(tab(*benefits, StatusLayer::kBenefitsPage)->isEnabled());
    EXPECT_TRUE(tab(*benefits, StatusLayer::kStatusPage)->isEnabled());

    // Goes on from the new layer's own tabs, which shows that a replaced page can switch again,
    // and finally back to the first page.
    harness_.tap(tab(*benefits, StatusLayer::kQuestionsPage));
    ASSERT_EQ(statusLayers().size(), 1u);
    EXPECT_EQ(statusLayers()[0]->getPage(), StatusLayer::kQuestionsPage);
    harness_.tap(tab(*statusLayers()[0], StatusLayer::kStatusPage));
    ASSERT_EQ(statusLayers().size(), 1u);
    EXPECT_EQ(statusLayers()[0]->getPage(), StatusLayer::kStatusPage);
}

}  // namespace
