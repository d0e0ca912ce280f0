/*
 * Checks the quads that a progress timer builds from a 100 by 40 texture. Bars are checked by
 * their corner positions and texture coordinates, radial timers by the area they cover and by
 * single corners, and one test renders a timer to count quads and batches.
 */
#include <cmath>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class ProgressTimerTest : public RenderFixture {
protected:
    ProgressTimer* timer(ProgressTimer::Type type) {
        ProgressTimer* made = ProgressTimer::create(Sprite::createWithTexture(texture_.get()));
        made->setType(type);
        return made;
    }

    // Splits each quad along its bottom right to top left diagonal and adds half the absolute
    // cross product of each triangle, so the winding does not matter. A quad that serves as one
    // triangle by repeating a corner adds zero for its other half. Overlapping quads would be
    // counted twice.
    static float coveredArea(const ProgressTimer& progress) {
        float area = 0.0f;
        for (const Quad& quad : progress.getQuads()) {
            const auto triangle = [](Vec2 a, Vec2 b, Vec2 c) {
                return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            };
            area +=
                triangle(quad.bottomLeft.position, quad.bottomRight.position,
                         quad.topLeft.position) +
                triangle(quad.topRight.position, quad.topLeft.position, quad.bottomRight.position);
        }
        return area;
    }

    RefPtr<Texture2D> texture_ = solidTexture(100, 40);
};

TEST_F(ProgressTimerTest, BarFromTheLeftCoversThePercentageOfTheWidth) {
    ProgressTimer* bar = timer(ProgressTimer::Type::Bar);
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    EXPECT_EQ(bar->getContentSize(), (Size{100, 40}));
    struct Case {
        float percentage;
        float right;
    };
    // The percentage equals the width in points, as the texture is 100 wide. Going from 100 down
    // to 25 also shows that the bar shrinks again.
    for (const Case c : {Case{50, 50}, Case{100, 100}, Case{25, 25}}) {
        bar->setPercentage(c.percentage);
        ASSERT_EQ(bar->getQuads().size(), 1u) << c.percentage;
        const Quad& quad = bar->getQuads()[0];
        EXPECT_EQ(quad.bottomLeft.position, (Vec2{0, 0})) << c.percentage;
        EXPECT_EQ(quad.topRight.position, (Vec2{c.right, 40})) << c.percentage;
        EXPECT_EQ(quad.topRight.texCoord, (Vec2{c.right / 100, 0})) << c.percentage;
    }
    bar->setPercentage(0.0f);
    EXPECT_TRUE(bar->getQuads().empty());
    bar->setPercentage(140.0f);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
}

TEST_F(ProgressTimerTest, BarFromTheTopAndFromTheMiddle) {
    ProgressTimer* bar = timer(ProgressTimer::Type::Bar);
    // A midpoint at the top with change along y only keeps the full width and fills downwards: 50
    // percent of 40 leaves the strip from y 20 to 40.
    bar->setMidpoint({0.0f, 1.0f});
    bar->setBarChangeRate({0.0f, 1.0f});
    bar->setPercentage(50.0f);
    ASSERT_EQ(bar->getQuads().size(), 1u);
    EXPECT_EQ(bar->getQuads()[0].bottomLeft.position, (Vec2{0, 20}));
    EXPECT_EQ(bar->getQuads()[0].topRight.position, (Vec2{100, 40}));

    // The percentage is not set again, so these setters have to rebuild the quads themselves. Half
    // of the width around the middle runs from 25 to 75.
    bar->setMidpoint({0.5f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    EXPECT_EQ(bar->getQuads()[0].bottomLeft.position, (Vec2{25, 0}));
    EXPECT_EQ(bar->getQuads()[0].topRight.position, (Vec2{75, 40}));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    ProgressTimer* radial = timer(ProgressTimer::Type::Radial);
    radial->setPercentage(0.0f);
    EXPECT_TRUE(radial->getQuads().empty());
    // The sweep is even in area although the picture is not square. At 12.5 percent its edge
    // points at the top right corner and covers 50 * 20 / 2 = 500 of 4000; a true 45 degree line
    // would cover only 200.
    for (const float percentage : {12.5f, 25.0f, 50.0f, 100.0f}) {
        radial->setPercentage(percentage);
        EXPECT_NEAR(coveredArea(*radial), 4000.0f * percentage / 100.0f, 0.5f) << percentage;
    }
    radial->setPercentage(50.0f);
    // Centre, top middle, top right, bottom right, bottom middle: three triangles.
    ASSERT_EQ(radial->getQuads().size(), 3u);
    EXPECT_EQ(radial->getQuads()[0].bottomLeft.position, (Vec2{50, 20}));
    EXPECT_EQ(radial->getQuads()[0].bottomRight.position, (Vec2{50, 40}));
    EXPECT_EQ(radial->getQuads()[0].topLeft.position, (Vec2{100, 40}));
    EXPECT_NEAR(radial->getQuads()[2].topLeft.position.x, 50.0f, 1e-3f);
    EXPECT_NEAR(radial->getQuads()[2].topLeft.position.y, 0.0f, 1e-3f);
    // The right half of the picture is shown: texture coordinates follow the positions.
    EXPECT_EQ(radial->getQuads()[0].topLeft.texCoord, (Vec2{1, 0}));
}

TEST_F(ProgressTimerTest, DrawsWithTheSpritesTextureInOneBatch) {
    ProgressTimer* radial = timer(ProgressTimer::Type::Radial);
    radial->setPercentage(100.0f);
    Scene* scene = Scene::create();
    scene->addChild(radial);
    const FrameStats stats = Renderer::getInstance()->renderScene(*scene);
    EXPECT_EQ(stats.batches, 1u);
    // A full turn starts and ends at the top middle and passes four corners, which makes five
    // triangles around the centre, one quad each.
    EXPECT_EQ(stats.quads, 5u);
}

}  // namespace
}  // namespace engine
