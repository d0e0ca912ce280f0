/*
 * Checks how the renderer groups draw commands into batches without changing what ends up on top.
 * Tests fill a scene with sprites of two sheets and with colour layers, render it, and read batch,
 * quad and break counts from FrameStats or the null backend. Neighbouring commands with the same
 * state share a batch, and a command may also join an earlier one if nothing between overlaps it.
 * Positions therefore matter as much as order in these scenes.
 */
#include <string>

#include "engine/render/BatchPlanner.h"
#include "engine/render/RenderVisitor.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class RendererTest : public RenderFixture {
protected:
    // The members hold references for the whole test. They are released before the base fixture
    // looks for objects left alive.
    void SetUp() override {
        scene_ = Scene::create();
        sheetA_ = solidTexture(64, 64);
        sheetB_ = solidTexture(64, 64);
    }

    // Stacked sprites all cover one spot, so their order shows; spread ones lie side by side.
    void addSprite(Texture2D* sheet, bool spread = false) {
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {0, 0, 16, 16}));
        // Sprites are 16 wide and spaced 20 apart, so spread ones never touch: the first is at 50,
        // the next at 70. After 50 children the positions repeat. The count is read before the new
        // sprite is added.
        const float x =
            spread ? static_cast<float>(scene_->getChildrenCount() % 50) * 20.0f + 50.0f : 20.0f;
        sprite->setPosition(x, 20.0f);
        scene_->addChild(sprite);
    }

    // 'A' and 'B' are sprites of the two sheets, 'L' a colour layer under the stacked spot.
    void addPattern(const std::string& pattern, bool spread = false) {
        for (const char kind : pattern) {
            if (kind == 'L') {
                scene_->addChild(LayerColor::create({10, 20, 30, 128}, 40.0f, 40.0f));
            } else {
                addSprite(kind == 'A' ? sheetA_.get() : sheetB_.get(), spread);
            }
        }
    }

    // Places a sprite at an exact spot, for tests where overlap with particular others decides the
    // result.
    void addAt(Texture2D* sheet, float x, float y) {
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {0, 0, 16, 16}));
        sprite->setPosition(x, y);
        scene_->addChild(sprite);
    }

    // Walks the scene anew each time, so a test can change a node and render again.
    FrameStats render() { return Renderer::getInstance()->renderScene(*scene_); }

    RefPtr<Scene> scene_;
    RefPtr<Texture2D> sheetA_;
    RefPtr<Texture2D> sheetB_;
};

// The sprites all lie on one spot, yet overlap does not matter while the state stays the same.
TEST_F(RendererTest, ThousandSpritesOfOneSheetAreOneDrawCall) {
    for (int index = 0; index < 1000; ++index) {
        addSprite(sheetA_.get());
    }
    const FrameStats stats = render();
    EXPECT_EQ(stats.batches, 1u);
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.quads, 1000u);
    EXPECT_EQ(nullBackend().drawCallCount(), 1u);
    EXPECT_EQ(nullBackend().quadCount(), 1000u);
}

TEST_F(RendererTest, OverlappingCommandsKeepTheirOrderAndSplitOnEveryChange) {
    struct Case {
        const char* pattern;
        std::size_t batches;
    };
    // A batch ends wherever neighbouring letters differ. "ALBLA" changes four times and needs 5
    // batches, while "AALLAA" changes twice and needs 3. Layers use a texture other than either
    // sheet, so the breaks all count as texture breaks, one fewer than the batches.
    const Case cases[] = {
        {"AAAA", 1},    {"ABAB", 4},   {"AABB", 2}, {"AABBAA", 3},
        {"AAALAAA", 3}, {"AALLAA", 3}, {"LLLL", 1}, {"ALBLA", 5},
    };
    for (const Case& c : cases) {
        // The scene is reused, so sprites of the previous pattern must go first.
        scene_->removeAllChildren();
        addPattern(c.pattern);
        const FrameStats stats = render();
        EXPECT_EQ(stats.batches, c.batches) << c.pattern;
        EXPECT_EQ(stats.drawCalls, c.batches) << c.pattern;
        EXPECT_EQ(stats.breaks.texture, c.batches - 1) << c.pattern;
        EXPECT_EQ(stats.commands, std::string(c.pattern).size()) << c.pattern;
    }
}

TEST_F(RendererTest, CommandsThatOverlapNothingBetweenJoinAnEarlierBatch) {
    // Side by side, every A joins the first A batch and every B the first B batch.
    addPattern("ABABAB", true);
    EXPECT_EQ(render().batches, 2u);
    EXPECT_EQ(nullBackend().quadCount(), 6u);
    // A B stacked on the first A (drawn over it) cannot move before that B.
    addSprite(sheetB_.get());
    // (50, 20) is where the first A lies. This B can still join the B batch, which is drawn after
    // that A.
    scene_->getChildren().back()->setPosition(50.0f, 20.0f);
    addSprite(sheetA_.get());
    scene_->getChildren().back()->setPosition(50.0f, 20.0f);
    // The last A covers the B just added, so joining the first batch would put it underneath. It
    // needs a third.
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, ACommandJoinsPastABatchWhoseCommandsAroundItOverlapItNot) {
    // Two rows of A buttons, each with its B label on it: a later button lies within the box
    // round the earlier labels but under none of them.
    for (int button = 0; button < 8; ++button) {
        // Four columns at 20, 50, 80 and 110 in rows at 80 and 20. Button 5 at (50, 20) is inside
        // the box round labels 0 to 4 but touches none of them, so one box per batch would be too
        // coarse.
        const float x = 20.0f + 30.0f * static_cast<float>(button % 4);
        const float y = button < 4 ? 80.0f : 20.0f;
        addAt(sheetA_.get(), x, y);
        addAt(sheetB_.get(), x, y);
    }
    EXPECT_EQ(render().batches, 2u);
    // An A over the first label still draws after it.
    addAt(sheetA_.get(), 20.0f, 80.0f);
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, ABatchOfMoreCommandsThanItKeepsAreasForStillKeepsEveryCommandsOrder) {
    addAt(sheetA_.get(), 20.0f, 200.0f);
    // Three times as many labels as a batch keeps separate areas for, so areas must be merged.
    // Merging may cost a chance to join but must never lose a covered spot.
    const std::size_t labels = 3 * BatchPlanner::kAreasPerBatch;
    for (std::size_t label = 0; label < labels; ++label) {
        // The row lies at height 20, far below the first A at 200, so the labels do not touch it.
        addAt(sheetB_.get(), 20.0f + 20.0f * static_cast<float>(label), 20.0f);
    }
    EXPECT_EQ(render().batches, 2u);
    // Over the last label, which widened an earlier label's area: it cannot join the first A.
    addAt(sheetA_.get(), 20.0f + 20.0f * static_cast<float>(labels - 1), 20.0f);
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, AColourLayerWithAFillFrameBatchesWithItsSheet) {
    addPattern("ALA");
    EXPECT_EQ(render().batches, 3u);
    auto* layer = dynamic_cast<LayerColor*>(scene_->getChildren()[1].get());
    ASSERT_NE(layer, nullptr);
    layer->setFillFrame(SpriteFrame::create(sheetA_.get(), {8, 8, 4, 4}));
    // The layer now draws with sheet A's texture, so all three commands share their state. A frame
    // of sheet B splits them again.
    EXPECT_EQ(render().batches, 1u);
    layer->setFillFrame(SpriteFrame::create(sheetB_.get(), {8, 8, 4, 4}));
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, AFullyTransparentSpriteDrawsNothingAndSplitsNoBatch) {
    addPattern("ABA");
    auto* middle = dynamic_cast<Sprite*>(scene_->getChildren()[1].get());
    middle->setOpacity(0);
    // At opacity 0 the B emits no quad, so the two A sprites meet and just 2 quads remain.
    EXPECT_EQ(render().batches, 1u);
    EXPECT_EQ(render().quads, 2u);
    // The smallest visible opacity already counts as drawing, so the batch splits again.
    middle->setOpacity(1);
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, ProgramAndBlendSplitBatchesAndAreCountedAsSuch) {
    addPattern("AAA");
    auto* middle = dynamic_cast<Sprite*>(scene_->getChildren()[1].get());
    middle->setBlendFunc(BlendFunc::additive());
    FrameStats stats = render();
    EXPECT_EQ(stats.batches, 3u);
    // The third count is for blending: one break going into the middle sprite and one coming out
    // of it.
    EXPECT_EQ(stats.breaks, (FrameStats::BatchBreaks{0, 0, 2, 0}));
    // The blend is restored first, so that the program is the one remaining difference. Its breaks
    // appear in the second count.
    middle->setBlendFunc(BlendFunc::alphaPremultiplied());
    middle->setShaderProgram(ShaderCache::getInstance()->getAlphaTestProgram(0.5f));
    stats = render();
    EXPECT_EQ(stats.batches, 3u);
    EXPECT_EQ(stats.breaks, (FrameStats::BatchBreaks{0, 2, 0, 0}));
    // Null returns the sprite to the default program, which the other two use.
    middle->setShaderProgram(nullptr);
    EXPECT_EQ(render().batches, 1u);
}

TEST_F(RendererTest, AdditiveQuadsBatchWithNormalOnesOnlyOverAnOpaqueTarget) {
    addPattern("AAA");
    auto* middle = dynamic_cast<Sprite*>(scene_->getChildren()[1].get());
    // The named blend joins the normal sprites here, while BlendFunc::additive() in the test above
    // split them under the same renderScene.
    middle->setBlendFunc(BlendFunc::named("additive").value());
    EXPECT_EQ(render().batches, 1u);  // renderScene clears to opaque black
    PassDescription transparent;
    transparent.pixelWidth = 100;
    transparent.pixelHeight = 100;
    transparent.pointSize = {100.0f, 100.0f};
    // Alpha 0 makes this target transparent. Additive and normal quads would then leave different
    // alpha behind, so the same scene has to split into three.
    transparent.clearColor = Color4F{0.0f, 0.0f, 0.0f, 0.0f};
    const FrameStats stats = Renderer::getInstance()->render(*scene_, transparent);
    EXPECT_EQ(stats.batches, 3u);
    EXPECT_EQ(stats.breaks.blend, 2u);
}

TEST_F(RendererTest, CallbackBetweenSpritesSplitsTheBatchThere) {
    // A node that queues a callback instead of a quad. The callback captures the node, which must
    // stay alive until the frame has been drawn; the scene sees to that.
    struct Marker : Node {
        void draw(Renderer& renderer, const AffineTransform&) override {
            renderer.addCallback([this](Renderer&) { ++calls; });
        }
        int calls = 0;
    };
    addPattern("AA");
    auto* marker = new Marker();
    scene_->addChild(marker);
    // Gives up the reference from new. The scene keeps its own, so the pointer is still good for
    // reading calls below.
    marker->release();
    addPattern("AA");
    const FrameStats stats = render();
    EXPECT_EQ(stats.batches, 2u);
    EXPECT_EQ(stats.commands, 5u);
    // Five commands are four sprites and the callback. It separates two batches, which counts as
    // one break and not two.
    EXPECT_EQ(stats.breaks, (FrameStats::BatchBreaks{0, 0, 0, 1}));
    EXPECT_EQ(marker->calls, 1);
}

TEST_F(RendererTest, GlobalZOrderDrawsLaterAndRejoinsBatches) {
    addPattern("ABAB");
    // Children 1 and 3 are the B sprites. Commands are sorted by global order first and by scene
    // order within equal values.
    scene_->getChildren()[1]->setGlobalZOrder(1.0f);
    scene_->getChildren()[3]->setGlobalZOrder(1.0f);
    // A A, then B B on top: the two A sprites and the two B sprites batch again.
    EXPECT_EQ(render().batches, 2u);
    scene_->getChildren()[0]->setGlobalZOrder(2.0f);
    // A, B B, A.
    EXPECT_EQ(render().batches, 3u);
    scene_->getChildren()[0]->setGlobalZOrder(-1.0f);
    // A (first), A, B B.
    EXPECT_EQ(render().batches, 2u);
}

TEST_F(RendererTest, BatchLargerThanOneDrawSplitsIntoSeveralCalls) {
    // Ten quads more than one draw call can take. The split is a matter of the backend's limit, so
    // it raises drawCalls but not batches.
    const std::size_t count = RenderBackend::kMaxQuadsPerDraw + 10;
    for (std::size_t index = 0; index < count; ++index) {
        addSprite(sheetA_.get());
    }
    const FrameStats stats = render();
    EXPECT_EQ(stats.batches, 1u);
    EXPECT_EQ(stats.drawCalls, 2u);
    EXPECT_EQ(stats.quads, count);
}

// Hiding a node hides its children too, although the sprite below it is visible itself. A sprite
// without a texture adds no command either, leaving the two from the pattern.
TEST_F(RendererTest, InvisibleSubtreesAndEmptySpritesDrawNothing) {
    addPattern("AA");
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->addChild(Sprite::createWithTexture(sheetA_.get()));
    scene_->addChild(hidden);
    scene_->addChild(Sprite::create());
    const FrameStats stats = render();
    EXPECT_EQ(stats.commands, 2u);
    EXPECT_EQ(stats.batches, 1u);
}

TEST_F(RendererTest, QuadsAreRecordedInPassPointsThroughTheWorldTransform) {
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    Sprite* sprite = Sprite::createWithTexture(sheetA_.get(), {0, 0, 10, 20});
    sprite->setPosition(5.0f, 5.0f);
    parent->addChild(sprite);
    scene_->addChild(parent);
    // Combines the transforms of the parent and the sprite, which are set up so that scale and
    // offset both matter.
    const AffineTransform transform = RenderVisitor(*Renderer::getInstance()).transformOf(*sprite);
    const Vec2 bottomLeft = transform.apply(sprite->getQuad().bottomLeft.position);
    const Vec2 topRight = transform.apply(sprite->getQuad().topRight.position);
    // The sprite is 10 by 20 and centred on (5, 5), so its corners are (0, -5) and (10, 15) in the
    // parent. Doubled and moved by (100, 50) they become (100, 40) and (120, 80).
    EXPECT_FLOAT_EQ(bottomLeft.x, 100.0f + 2.0f * (5.0f - 5.0f));
    EXPECT_FLOAT_EQ(bottomLeft.y, 50.0f + 2.0f * (5.0f - 10.0f));
    EXPECT_FLOAT_EQ(topRight.x, 100.0f + 2.0f * (5.0f + 5.0f));
    EXPECT_FLOAT_EQ(topRight.y, 50.0f + 2.0f * (5.0f + 10.0f));
}

}  // namespace
}  // namespace engine
