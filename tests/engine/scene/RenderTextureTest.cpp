/*
 * Checks the size of an offscreen target in points and pixels, the render passes its drawing
 * takes, and that it shows up in a scene as a single quad.
 */
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using RenderTextureTest = RenderFixture;

TEST_F(RenderTextureTest, TextureHasThePointSizeTimesTheContentScale) {
    // Set before the target is created: 50 by 20 points at a scale of 2 give a texture of 100 by
    // 40 pixels, while the node and its sprite keep their size in points.
    harness().director().setContentScaleFactor(2.0f);
    RenderTexture* target = RenderTexture::create(50, 20);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 100);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), 40);
    EXPECT_EQ(target->getContentSize(), (Size{50, 20}));
    EXPECT_EQ(target->getSprite()->getContentSize(), (Size{50, 20}));
    EXPECT_TRUE(target->getSprite()->isFlippedY());
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, DrawsEachNodeInItsOwnPassAndShowsThePictureAsASprite) {
    RenderTexture* target = RenderTexture::create(32, 32);
    const std::size_t passesBefore = nullBackend().passCount();
    target->begin();
    LayerColor* layer = LayerColor::create({255, 0, 0, 255}, 32.0f, 32.0f);
    target->drawNode(*layer);
    target->drawNode(*layer);
    target->end();
    // Two of the three passes are the two drawNode calls, even though they draw the same layer;
    // the begin and end pair accounts for the third.
    EXPECT_EQ(nullBackend().passCount(), passesBefore + 3);
    EXPECT_EQ(target->newImage(), std::nullopt);

    Scene* scene = Scene::create();
    scene->addChild(target);
    // The layer was never added to this scene, so the one quad is the target's own sprite.
    EXPECT_EQ(Renderer::getInstance()->renderScene(*scene).quads, 1u);
}

}  // namespace
}  // namespace engine
