/*
 * Checks how a LineLayer shows winning lines over time and how it places them. The fixture adds a
 * layer to a fresh scene with a callback that records the cells asked to play. Each test then
 * calls lineDraw and reads either that record, while advancing the game clock, or the layer's
 * children.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/LineLayer.h"
#include "tests/src/game/GameSceneFixture.h"

namespace {

class LineLayerTest : public GameSceneFixture {
protected:
    LineLayer* addLayer() {
        // Calls with play false are dropped, so animated_ grows by one entry per start and its
        // size counts the starts.
        LineLayer* layer = LineLayer::create({[this](const std::vector<int>& cells, bool play) {
                                                  if (play) {
                                                      animated_.push_back(cells);
                                                  }
                                              },
                                              [] { return false; }});
        game_.runScene(engine::Scene::create())->addChild(layer);
        return layer;
    }
    std::vector<std::vector<int>> animated_;
};

TEST_F(LineLayerTest, TheWinningCellsOfALineCountItsWildsAndIgnoreScatters) {
    LineLayer* layer = addLayer();
    // Line 0 is the middle row (cells 5 to 9): 7 7 wild 2 scatter, then 4 4 1 3 2 on line 1.
    std::vector<int> symbols(15, 0);
    const int middle[] = {7, 7, 9, 2, 10};
    const int top[] = {4, 4, 1, 3, 2};
    for (int reel = 0; reel < 5; ++reel) {
        symbols[static_cast<std::size_t>(5 + reel)] = middle[reel];
        symbols[static_cast<std::size_t>(reel)] = top[reel];
    }
    layer->lineDraw({0, 1}, symbols, 12);
    // The extra 0.05 puts the clock just past a step, and the later advances keep that margin.
    game_.advance(LineLayer::kLineSeconds + 0.05);
    ASSERT_EQ(animated_.size(), 1u);
    // The run 7, 7, wild covers cells 5 to 7 and ends at the 2 in cell 8.
    EXPECT_EQ(animated_[0], (std::vector<int>{5, 6, 7}));
    game_.advance(LineLayer::kLineSeconds);
    ASSERT_EQ(animated_.size(), 2u);
    EXPECT_TRUE(animated_[1].empty());
    // The show repeats every 2n + 2 seconds.
    game_.advance(LineLayer::showPeriod(2) - LineLayer::kLineSeconds);
    EXPECT_EQ(animated_.size(), 3u);
    EXPECT_FLOAT_EQ(LineLayer::showPeriod(3), 8.0f);
}

TEST_F(LineLayerTest, LinesThroughTheSameCellAreMovedApart) {
    LineLayer* layer = addLayer();
    layer->lineDraw({0, 0, 0}, {}, 12);
    ASSERT_EQ(layer->getChildrenCount(), 12u);
    // Three lines make 12 children, four per line, so child line * 4 is the first of its line.
    const auto firstY = [layer](std::size_t line) {
        return layer->getChildren()[line * 4]->getPosition().y;
    };
    const float middle = (2.5f - 1.0f) * LineLayer::kCellHeight;
    EXPECT_FLOAT_EQ(firstY(0), middle);
    EXPECT_FLOAT_EQ(firstY(1), middle + 10.0f);
    EXPECT_FLOAT_EQ(firstY(2), middle - 10.0f);
    // The preview is static and fully opaque.
    EXPECT_EQ(layer->getChildren()[0]->getNumberOfRunningActions(), 0u);
}

}  // namespace
