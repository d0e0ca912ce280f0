/*
 * Checks the batch and command counts that the harness reports for a small scene, before and after
 * one sprite is hidden.
 */
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace engine::testing {
namespace {

TEST(HarnessRenderTest, RenderFrameCountsTheRunningScenesBatchesAndDrawCalls) {
    {
        Harness harness;
        Scene* scene = harness.runScene(Scene::create());
        Texture2D* texture = Texture2D::create(Image(2, 2, std::vector<std::uint8_t>(16, 255)));
        scene->addChild(LayerColor::create({0, 0, 0, 255}));
        for (int index = 0; index < 3; ++index) {
            scene->addChild(Sprite::createWithTexture(texture));
        }
        // The colour layer makes one batch, and the three sprites share a texture and make the
        // other.
        EXPECT_EQ(harness.renderFrame().batches, 2u);
        // Child 0 is the layer, so child 2 is the middle sprite. Hiding it leaves three commands,
        // still in two batches.
        scene->getChildren()[2]->setVisible(false);
        harness.stepFrames(1);
        EXPECT_EQ(harness.renderFrame().commands, 3u);
        EXPECT_EQ(harness.renderFrame().batches, 2u);
    }
    // The renderer is a process-wide instance and is destroyed after the harness that used it.
    Renderer::destroyInstance();
}

}  // namespace
}  // namespace engine::testing
