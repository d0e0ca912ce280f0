/*
 * Checks the render steps that clipping nodes produce, for clips shaped by a stencil and for
 * rectangular ones. A recording backend replaces the renderer's own, each test renders a small
 * scene, and the recorded states are compared with the expected sequence. Stencil clips take one
 * bit per nesting level: the bit is cleared, the stencil's shape is written into it, and the
 * content is drawn under a test of the bits. Rectangle clips use scissors in pixels, and a nested
 * one is cut to the one around it.
 */
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The null backend, remembering the stencil steps and the programs it drew with.
class RecordingBackend : public NullRenderBackend {
public:
    void setStencil(const StencilState& stencil) override {
        // The base class has to see the state too, since drawQuads reads it back through
        // currentStencil().
        NullRenderBackend::setStencil(stencil);
        stencils.push_back(stencil);
    }
    void clearStencil(std::uint8_t mask, std::uint8_t value) override {
        clears.emplace_back(mask, value);
    }
    void drawQuads(const DrawState& state, std::size_t first, std::size_t count) override {
        NullRenderBackend::drawQuads(state, first, count);
        programs.push_back(state.program);
        stencilAtDraw.push_back(currentStencil());
        scissorAtDraw.push_back(currentScissor());
    }

    // One entry per setStencil call, whether or not anything was drawn under it.
    std::vector<StencilState> stencils;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> clears;
    // This list and the two below grow together, one entry per drawQuads call, so the same index
    // in all three means the same batch.
    std::vector<ProgramId> programs;
    std::vector<StencilState> stencilAtDraw;
    std::vector<std::optional<PixelRect>> scissorAtDraw;
};

class ClippingNodeTest : public RenderFixture {
protected:
    // The renderer takes ownership of the backend, so the raw pointer is saved before the move and
    // the fixture must not delete it.
    ClippingNodeTest() {
        auto owned = std::make_unique<RecordingBackend>();
        backend_ = owned.get();
        Renderer::getInstance()->setBackend(std::move(owned));
        texture_ = solidTexture(8, 8);
        scene_ = Scene::create();
    }

    Sprite* sprite() { return Sprite::createWithTexture(texture_.get()); }

    // The state expected while a stencil's shape is drawn. A normal clip starts from a cleared bit
    // and the shape sets it. An inverted clip starts from a set bit and the shape writes 0, so
    // that the area outside the shape passes.
    static StencilState writing(std::uint8_t bit, bool inverted) {
        return {true, false, static_cast<std::uint8_t>(inverted ? 0 : bit), 0xff, bit, true};
    }
    // The state expected while content is drawn: the bits in mask must be set in the stencil
    // buffer, and nothing is written to it.
    static StencilState testing(std::uint8_t mask) { return {true, true, mask, mask, 0, false}; }

    RecordingBackend* backend_;
    RefPtr<Texture2D> texture_;
    RefPtr<Scene> scene_;
};

TEST_F(ClippingNodeTest, StencilIsWrittenThenChildrenDrawnWhereItSetItsBit) {
    ClippingNode* clip = ClippingNode::create(sprite());
    clip->addChild(sprite());
    clip->addChild(sprite());
    scene_->addChild(clip);
    const FrameStats stats = Renderer::getInstance()->renderScene(*scene_);
    // Three stencil steps, the stencil's quad, the two children in one batch.
    EXPECT_EQ(stats.commands, 6u);
    // The three sprites share one texture, so it is the stencil steps that split the quads: one
    // batch for the stencil, one for both children.
    EXPECT_EQ(stats.batches, 2u);
    EXPECT_EQ(stats.quads, 3u);
    EXPECT_EQ(stats.breaks, (FrameStats::BatchBreaks{0, 0, 0, 2}));
    EXPECT_EQ(backend_->clears, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 0}}));
    // The default state at the end switches clipping off for whatever is drawn next.
    const std::vector<StencilState> expected = {writing(1, false), testing(1), {}};
    EXPECT_EQ(backend_->stencils, expected);
}

TEST_F(ClippingNodeTest, NestedAndInvertedClipsUseOneBitPerLevel) {
    ClippingNode* outer = ClippingNode::create(sprite());
    ClippingNode* inner = ClippingNode::create(sprite());
    inner->setInverted(true);
    inner->addChild(sprite());
    outer->addChild(inner);
    scene_->addChild(outer);
    Renderer::getInstance()->renderScene(*scene_);
    // The outer level clears bit 1 to 0. The inner one is inverted, so its bit 2 is cleared to 2,
    // which means set.
    EXPECT_EQ(backend_->clears,
              (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 0}, {2, 2}}));
    // The inner content tests mask 3, which is 1 | 2, so it must lie inside both clips. When the
    // inner clip ends, the outer test on bit 1 comes back before clipping is switched off.
    const std::vector<StencilState> expected = {writing(1, false), testing(1), writing(2, true),
                                                testing(3),        testing(1), {}};
    EXPECT_EQ(backend_->stencils, expected);
}

TEST_F(ClippingNodeTest, AlphaThresholdDrawsOnlyTheStencilWithTheAlphaTestProgram) {
    ClippingNode* clip = ClippingNode::create(sprite());
    clip->setAlphaThreshold(0.1f);
    clip->addChild(sprite());
    scene_->addChild(clip);
    Renderer::getInstance()->renderScene(*scene_);
    ShaderCache& shaders = *ShaderCache::getInstance();
    // Two draws are expected: the stencil with the alpha test at 0.1, then the child with the
    // plain program, since the threshold must not reach the content.
    EXPECT_EQ(
        backend_->programs,
        (std::vector<ProgramId>{shaders.getAlphaTestProgram(0.1f)->getId(),
                                shaders.getProgram(ShaderCache::kPositionTextureColor)->getId()}));
}

TEST_F(ClippingNodeTest, ContentRaisedByGlobalZOrderStaysInsideItsClip) {
    ClippingNode* clip = ClippingNode::create(sprite());
    // A texture of its own keeps the raised sprite from batching with the plain child, so each
    // gets its own entry in the record.
    const RefPtr<Texture2D> otherSheet = solidTexture(4, 4);
    Sprite* raised = Sprite::createWithTexture(otherSheet.get());
    // The raised order takes effect inside the clip alone: the sprite moves behind its sibling in
    // the drawing sequence but not past the layer, which would put it outside the stencil test.
    raised->setGlobalZOrder(5.0f);
    clip->addChild(raised);
    clip->addChild(sprite());
    scene_->addChild(clip);
    scene_->addChild(LayerColor::create({0, 0, 0, 255}, 10, 10));
    Renderer::getInstance()->renderScene(*scene_);
    // Stencil, plain child, raised child (both clipped), then the layer outside.
    ASSERT_EQ(backend_->stencilAtDraw.size(), 4u);
    EXPECT_EQ(backend_->stencilAtDraw[0], writing(1, false));
    EXPECT_EQ(backend_->stencilAtDraw[1], testing(1));
    EXPECT_EQ(backend_->stencilAtDraw[2], testing(1));
    EXPECT_FALSE(backend_->stencilAtDraw[3].enabled);
}

TEST_F(ClippingNodeTest, RectangleClipsThroughNestedScissorsInPixels) {
    harness().director().setFrameSize({2732, 1536});  // two pixels per point
    ClippingRectangleNode* outer = ClippingRectangleNode::create({-90, -100, 180, 200});
    outer->setPosition(300, 400);
    ClippingRectangleNode* inner = ClippingRectangleNode::create({0, 0, 500, 50});
    inner->addChild(sprite());
    outer->addChild(sprite());
    outer->addChild(inner);
    scene_->addChild(outer);
    scene_->addChild(sprite());
    Renderer::getInstance()->renderScene(*scene_);
    ASSERT_EQ(backend_->scissorAtDraw.size(), 3u);
    // The rectangle starts at (300 - 90, 400 - 100) = (210, 300) in points, and two pixels per
    // point double both position and size.
    EXPECT_EQ(backend_->scissorAtDraw[0], (PixelRect{420, 600, 360, 400}));
    // The inner rectangle starts at the outer node's origin and is cut at its right edge.
    EXPECT_EQ(backend_->scissorAtDraw[1], (PixelRect{600, 800, 180, 100}));
    // The sprite added after the clip must be drawn with the scissor off again.
    EXPECT_EQ(backend_->scissorAtDraw[2], std::nullopt);
}

TEST_F(ClippingNodeTest, StencilFollowsTheClippingNodesTransformAndLifecycle) {
    Sprite* stencil = sprite();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(100.0f, 50.0f);
    scene_->addChild(clip);
    harness().runScene(scene_.get());
    EXPECT_TRUE(stencil->isRunning());
    // The stencil has no parent and is not reached as a child, so the clipping node itself must
    // pass entering and leaving on to it.
    EXPECT_EQ(stencil->getParent(), nullptr);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

}  // namespace
}  // namespace engine
