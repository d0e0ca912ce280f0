/*
 * Checks how a nine-slice sprite cuts its frame into parts and stretches them to a preferred size.
 * The corners keep their size, the edges stretch one way and the centre both ways. Helpers reduce
 * the quads to the distinct x and y values of their edges, so a whole layout can be compared as
 * two short lists. Insets are measured from the picture's top left, while positions on screen grow
 * upwards.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/NineSliceSprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class NineSliceSpriteTest : public RenderFixture {
protected:
    // The distinct x bounds of the parts, in order.
    static std::vector<float> columns(const NineSliceSprite& slice) {
        return distinctBounds(slice, [](const Quad& quad) {
            return std::array{quad.bottomLeft.position.x, quad.bottomRight.position.x};
        });
    }
    // The distinct y bounds of the parts, in order.
    static std::vector<float> rows(const NineSliceSprite& slice) {
        return distinctBounds(slice, [](const Quad& quad) {
            return std::array{quad.bottomLeft.position.y, quad.topLeft.position.y};
        });
    }
    // The distinct values that `edges` reads off every part, in order.
    template <typename Edges>
    static std::vector<float> distinctBounds(const NineSliceSprite& slice, Edges edges) {
        std::vector<float> bounds;
        // Values are compared exactly, so neighbouring parts must share the very same edge. A gap
        // or overlap would appear as an extra value, while a part of no width adds none.
        for (const Quad& quad : slice.getQuads()) {
            for (const float value : edges(quad)) {
                if (std::find(bounds.begin(), bounds.end(), value) == bounds.end()) {
                    bounds.push_back(value);
                }
            }
        }
        std::sort(bounds.begin(), bounds.end());
        return bounds;
    }

    static void expectNear(const Vec2& actual, const Vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-6f);
        EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    }

    RefPtr<Texture2D> texture_ = solidTexture(30, 30);
};

TEST_F(NineSliceSpriteTest, NineQuadsKeepCornersAndStretchEdgesAndCentre) {
    // Centre rectangle 10 from the left, 5 from the top, 12 x 10: caps left 10, right 8,
    // top 5, bottom 15.
    NineSliceSprite* slice = NineSliceSprite::createWithSpriteFrame(
        SpriteFrame::create(texture_.get()), {10, 5, 12, 10});
    ASSERT_NE(slice, nullptr);
    // Until it is told otherwise, the sprite takes the size of its frame.
    EXPECT_EQ(slice->getPreferredSize(), (Size{30, 30}));
    slice->setPreferredSize({100, 50});
    ASSERT_EQ(slice->getQuads().size(), 9u);
    // The right cap starts at 100 - 8 = 92. In the rows below, the bottom cap ends at 15 and the
    // top one starts at 50 - 5 = 45.
    EXPECT_EQ(columns(*slice), (std::vector<float>{0, 10, 92, 100}));
    EXPECT_EQ(rows(*slice), (std::vector<float>{0, 15, 45, 50}));
    // Bottom-left part: texture x [0, 10], rows 15 from the picture's bottom (v from 1 up).
    const Quad& corner = slice->getQuads().front();
    expectNear(corner.bottomLeft.texCoord, {0.0f, 1.0f});
    expectNear(corner.topRight.texCoord, {10.0f / 30, 15.0f / 30});
    // Top-right part: texture x [22, 30], top rows [0, 5].
    const Quad& last = slice->getQuads().back();
    expectNear(last.bottomLeft.texCoord, {22.0f / 30, 5.0f / 30});
    expectNear(last.topRight.texCoord, {1.0f, 0.0f});
}

TEST_F(NineSliceSpriteTest, CornersShrinkInProportionWhenLargerThanThePreferredSize) {
    NineSliceSprite* slice = NineSliceSprite::createWithSpriteFrame(
        SpriteFrame::create(texture_.get()), {10, 10, 10, 10});
    slice->setPreferredSize({10, 40});
    // The two caps need 10 + 10 = 20 but have 10, so each shrinks to 5 and the centre has no
    // width, which leaves three distinct values. The height of 40 has room for both caps, so the
    // rows keep theirs at 10.
    EXPECT_EQ(columns(*slice), (std::vector<float>{0, 5, 10}));
    EXPECT_EQ(rows(*slice), (std::vector<float>{0, 10, 30, 40}));
}

TEST_F(NineSliceSpriteTest, EmptyInsetsTakeTheMiddleThirdAndSimpleModeStretchesOneQuad) {
    NineSliceSprite* slice =
        NineSliceSprite::createWithSpriteFrame(SpriteFrame::create(texture_.get()));
    slice->setPreferredSize({90, 60});
    // A third of 30 is 10, so the caps are 10 wide and the right one starts at 90 - 10 = 80.
    EXPECT_EQ(columns(*slice), (std::vector<float>{0, 10, 80, 90}));
    // Without slicing, one quad covers the full preferred size and the whole texture.
    slice->setScale9Enabled(false);
    ASSERT_EQ(slice->getQuads().size(), 1u);
    EXPECT_EQ(slice->getQuads()[0].topRight.position, (Vec2{90, 60}));
    expectNear(slice->getQuads()[0].topRight.texCoord, {1, 0});
}

TEST_F(NineSliceSpriteTest, TrimmedFrameDrawsOnlyWhatItKeptInEachPart) {
    // 30 x 30 original, 20 x 20 kept in the middle (texture region at (5, 5)).
    SpriteFrame* trimmed =
        SpriteFrame::create(texture_.get(), {5, 5, 20, 20}, false, {0, 0}, {30, 30});
    NineSliceSprite* slice = NineSliceSprite::createWithSpriteFrame(trimmed, {10, 10, 10, 10});
    slice->setPreferredSize({60, 30});
    ASSERT_EQ(slice->getQuads().size(), 9u);
    // The part edges lie at 10 and 50. The trimmed border takes 5 off each outer cap, so drawing
    // starts at 5 and ends at 55 and not at 0 and 60.
    EXPECT_EQ(columns(*slice), (std::vector<float>{5, 10, 50, 55}));
    // The kept region covers 5 to 25 in the texture, and v grows downwards, so its bottom-left
    // corner is at (5, 25) of 30.
    expectNear(slice->getQuads().front().bottomLeft.texCoord, {5.0f / 30, 25.0f / 30});
}

TEST_F(NineSliceSpriteTest, ChangingTheFrameKeepsPreferredSizeAndInsets) {
    NineSliceSprite* slice = NineSliceSprite::createWithSpriteFrame(
        SpriteFrame::create(texture_.get()), {10, 10, 10, 10});
    slice->setPreferredSize({200, 80});
    // Held for the whole test, so that the pointer comparison at the end is against a live
    // texture.
    const RefPtr<Texture2D> other = solidTexture(60, 60);
    slice->setSpriteFrame(SpriteFrame::create(other.get()));
    EXPECT_EQ(slice->getPreferredSize(), (Size{200, 80}));
    EXPECT_EQ(slice->getCapInsets(), (Rect{10, 10, 10, 10}));
    // The insets stay the same in units while the frame grows to 60, so the right cap is now 60 -
    // 10 - 10 = 40 wide and starts at 200 - 40 = 160.
    EXPECT_EQ(columns(*slice), (std::vector<float>{0, 10, 160, 200}));
    // An unknown frame name is refused, and the frame already set stays in use.
    EXPECT_FALSE(slice->setSpriteFrame("no-such-frame.png"));
    EXPECT_EQ(slice->getSpriteFrame()->getTexture(), other.get());
}

TEST_F(NineSliceSpriteTest, ColourAndOpacityArePremultipliedIntoEveryPart) {
    NineSliceSprite* slice =
        NineSliceSprite::createWithSpriteFrame(SpriteFrame::create(texture_.get()));
    slice->setColor({255, 0, 0});
    slice->setOpacity(128);
    for (const Quad& quad : slice->getQuads()) {
        // Red 255 scaled by 128 / 255 is 128, and the opacity becomes the alpha. Setting either
        // must update the quads of all the parts.
        EXPECT_EQ(quad.topRight.color, (Color4B{128, 0, 0, 128}));
    }
}

}  // namespace
}  // namespace engine
