/*
 * Checks the pay values of the symbols and the pages of the paytable layer. The layer tests open a
 * page through the fixture, which adds it to the scene and steps one frame, and then look up nodes
 * by their path in the running game. Paths start at the layer's name, so a test that opens a
 * second layer removes the first one beforehand.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/text/RichLabel.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollView.h"
#include "game/PaytableLayer.h"
#include "game/PaytablePages.h"
#include "tests/support/LayerFixture.h"

namespace {

class PaytableLayerTest : public LayerFixture {
protected:
    // The last value is the number of paylines, which the rule page test expects to find as 243
    // children.
    static constexpr PaytableTheme kTheme{1, 13, 243};

    PaytableLayer* open(int page, PaytableTheme theme = kTheme) {
        PaytableLayer* layer = PaytableLayer::create(page, theme);
        scene_->addChild(layer);
        game_.stepFrames(1);
        return layer;
    }

    // A missing node and a node without children both give 0, so only a count above zero shows
    // that the path exists.
    std::size_t childCount(const std::string& path) const {
        engine::Node* node = game_.find(path);
        return node == nullptr ? 0 : node->getChildren().size();
    }
};

TEST(PaytablePagesTest, PayValuesFollowThePrintedTable) {
    EXPECT_EQ(PaytablePages::payValues(1), (std::vector<std::string>{"50", "10", "3"}));
    EXPECT_EQ(PaytablePages::payValues(7), (std::vector<std::string>{"300", "60", "16", "1"}));
    EXPECT_EQ(PaytablePages::payValues(10), (std::vector<std::string>{"1000", "200", "40", "4"}));
    EXPECT_EQ(PaytablePages::payValues(12), PaytablePages::payValues(10));
}

TEST_F(PaytableLayerTest, TheScoringPageHoldsTheOrdinarySymbolsMostValuableFirst) {
    PaytableLayer* thirteen = open(PaytablePages::kScoring);
    EXPECT_EQ(childCount("PaytableLayer/Content"), 10u);
    EXPECT_NE(game_.find("PaytableLayer/Content/Panel9"), nullptr);
    thirteen->removeFromParent();
    open(PaytablePages::kScoring, {4, 8, 25});
    // The last three elements of a theme get no panel here: 13 elements give Panel0 to Panel9, and
    // 8 give Panel0 to Panel4.
    EXPECT_EQ(game_.find("PaytableLayer/Content/Panel5"), nullptr);
}

TEST_F(PaytableLayerTest, TheSpecialPageShowsThreeRichTexts) {
    open(PaytablePages::kSpecial);
    for (int panel = 0; panel < 3; ++panel) {
        // The cast gives null both for a missing node and for one of another type, so the
        // assertion covers the two cases.
        auto* intro = dynamic_cast<engine::RichLabel*>(
            game_.find("PaytableLayer/Content/Panel" + std::to_string(panel) + "/Intro"));
        ASSERT_NE(intro, nullptr) << panel;
        EXPECT_TRUE(intro->isMarkupValid()) << panel;
        EXPECT_GT(intro->getSpans().size(), 1u) << panel;
    }
}

TEST_F(PaytableLayerTest, TheRulePageDrawsEveryPaylineSixToARow) {
    open(PaytablePages::kRule);
    auto* scroll = dynamic_cast<engine::ScrollView*>(game_.find("PaytableLayer/Content/Lines"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getContainer()->getChildren().size(), 243u);
    engine::Node* first = scroll->getContainer()->getChildByName("Line0");
    engine::Node* seventh = scroll->getContainer()->getChildByName("Line6");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(seventh, nullptr);
    // With six lines to a row, Line6 starts the second row: it has the same x as Line0 and a
    // smaller y, since y grows upwards.
    EXPECT_FLOAT_EQ(first->getPositionX(), seventh->getPositionX());
    EXPECT_LT(seventh->getPositionY(), first->getPositionY());
}

TEST_F(PaytableLayerTest, ATabReplacesTheLayerByItsPageAndTheCurrentTabCannotBePressed) {
    open(PaytablePages::kScoring);
    auto* current = dynamic_cast<engine::Control*>(game_.find("PaytableLayer/Tab0"));
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->isEnabled());
    ASSERT_TRUE(game_.tap("PaytableLayer/Tab2"));
    // The replacement is given two frames to happen before the scene's children are counted.
    game_.stepFrames(2);
    std::vector<PaytableLayer*> layers;
    for (const auto& child : scene_->getChildren()) {
        if (auto* layer = dynamic_cast<PaytableLayer*>(child.get())) {
            layers.push_back(layer);
        }
    }
    // Exactly one layer shows that the old page was removed and not just covered by the new one.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers.front()->getPage(), PaytablePages::kRule);
    // This tap lands on the replacement layer, so it also shows that a page opened by a tab has
    // working tabs itself.
    ASSERT_TRUE(game_.tap("PaytableLayer/Tab1"));
    game_.stepFrames(2);
    EXPECT_NE(game_.find("PaytableLayer/Content/Panel2/Intro"), nullptr);
}

}  // namespace
