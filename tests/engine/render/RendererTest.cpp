#include <string>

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
    void SetUp() override {
        scene_ = Scene::create();
        sheetA_ = solidTexture(64, 64);
        sheetB_ = solidTexture(64, 64);
    }

    void addSprite(Texture2D* sheet) {
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {0, 0, 16, 16}));
        sprite->setPosition(static_cast<float>(scene_->getChildrenCount() % 50) * 20.0f, 100.0f);
        scene_->addChild(sprite);
    }

    // 'A' and 'B' are sprites of the two sheets, 'L' a colour layer.
    void addPattern(const std::string& pattern) {
        for (const char kind : pattern) {
            if (kind == 'L') {
                scene_->addChild(LayerColor::create({10, 20, 30, 128}, 40.0f, 40.0f));
            } else {
                addSprite(kind == 'A' ? sheetA_.get() : sheetB_.get());
            }
        }
    }

    FrameStats render() { return Renderer::getInstance()->renderScene(*scene_); }

    RefPtr<Scene> scene_;
    RefPtr<Texture2D> sheetA_;
    RefPtr<Texture2D> sheetB_;
};

TEST_F(RendererTest, ThousandSpritesOfOneSheetAreOneDrawCall) {
    for (int index = 0; index < 1000; ++index) {
        addSprite(sheetA_.get());
    }
    EXPECT_EQ(render(), (FrameStats{1000, 1, 1, 1000}));
    EXPECT_EQ(nullBackend().drawCallCount(), 1u);
    EXPECT_EQ(nullBackend().quadCount(), 1000u);
}

TEST_F(RendererTest, BatchesFollowChangesOfTextureAndCommandKind) {
    struct Case {
        const char* pattern;
        std::size_t batches;
    };
    const Case cases[] = {
        {"AAAA", 1},    {"ABAB", 4},   {"AABB", 2}, {"AABBAA", 3},
        {"AAALAAA", 3}, {"AALLAA", 3}, {"LLLL", 1}, {"ALBLA", 5},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        addPattern(c.pattern);
        const FrameStats stats = render();
        EXPECT_EQ(stats.batches, c.batches) << c.pattern;
        EXPECT_EQ(stats.drawCalls, c.batches) << c.pattern;
        EXPECT_EQ(stats.commands, std::string(c.pattern).size()) << c.pattern;
    }
}

TEST_F(RendererTest, AFullyTransparentSpriteDrawsNothingAndSplitsNoBatch) {
    addPattern("ABA");
    auto* middle = dynamic_cast<Sprite*>(scene_->getChildren()[1].get());
    middle->setOpacity(0);
    EXPECT_EQ(render(), (FrameStats{2, 1, 1, 2}));
    middle->setOpacity(1);
    EXPECT_EQ(render().batches, 3u);
}

TEST_F(RendererTest, ProgramAndBlendSplitBatchesToo) {
    addPattern("AAA");
    auto* middle = dynamic_cast<Sprite*>(scene_->getChildren()[1].get());
    middle->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(render().batches, 3u);
    middle->setBlendFunc(BlendFunc::alphaPremultiplied());
    middle->setShaderProgram(ShaderCache::getInstance()->getAlphaTestProgram(0.5f));
    EXPECT_EQ(render().batches, 3u);
    middle->setShaderProgram(nullptr);
    EXPECT_EQ(render().batches, 1u);
}

TEST_F(RendererTest, CallbackBetweenSpritesSplitsTheBatchThere) {
    struct Marker : Node {
        void draw(Renderer& renderer, const AffineTransform&) override {
            renderer.addCallback([this](Renderer&) { ++calls; });
        }
        int calls = 0;
    };
    addPattern("AA");
    auto* marker = new Marker();
    scene_->addChild(marker);
    marker->release();
    addPattern("AA");
    EXPECT_EQ(render(), (FrameStats{5, 2, 2, 4}));
    EXPECT_EQ(marker->calls, 1);
}

TEST_F(RendererTest, GlobalZOrderDrawsLaterAndRejoinsBatches) {
    addPattern("ABAB");
    scene_->getChildren()[1]->setGlobalZOrder(1.0f);
    scene_->getChildren()[3]->setGlobalZOrder(1.0f);
    // A A, then B B on top: the two A sprites and the two B sprites batch again.
    EXPECT_EQ(render(), (FrameStats{4, 2, 2, 4}));
    scene_->getChildren()[0]->setGlobalZOrder(2.0f);
    // A, B B, A.
    EXPECT_EQ(render().batches, 3u);
    scene_->getChildren()[0]->setGlobalZOrder(-1.0f);
    // A (first), A, B B.
    EXPECT_EQ(render().batches, 2u);
}

TEST_F(RendererTest, BatchLargerThanOneDrawSplitsIntoSeveralCalls) {
    const std::size_t count = RenderBackend::kMaxQuadsPerDraw + 10;
    for (std::size_t index = 0; index < count; ++index) {
        addSprite(sheetA_.get());
    }
    EXPECT_EQ(render(), (FrameStats{count, 1, 2, count}));
}

TEST_F(RendererTest, InvisibleSubtreesAndEmptySpritesDrawNothing) {
    addPattern("AA");
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->addChild(Sprite::createWithTexture(sheetA_.get()));
    scene_->addChild(hidden);
    scene_->addChild(Sprite::create());
    EXPECT_EQ(render(), (FrameStats{2, 1, 1, 2}));
}

TEST_F(RendererTest, QuadsAreRecordedInPassPointsThroughTheWorldTransform) {
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    Sprite* sprite = Sprite::createWithTexture(sheetA_.get(), {0, 0, 10, 20});
    sprite->setPosition(5.0f, 5.0f);
    parent->addChild(sprite);
    scene_->addChild(parent);
    const AffineTransform transform = RenderVisitor(*Renderer::getInstance()).transformOf(*sprite);
    const Vec2 bottomLeft = transform.apply(sprite->getQuad().bottomLeft.position);
    const Vec2 topRight = transform.apply(sprite->getQuad().topRight.position);
    EXPECT_FLOAT_EQ(bottomLeft.x, 100.0f + 2.0f * (5.0f - 5.0f));
    EXPECT_FLOAT_EQ(bottomLeft.y, 50.0f + 2.0f * (5.0f - 10.0f));
    EXPECT_FLOAT_EQ(topRight.x, 100.0f + 2.0f * (5.0f + 5.0f));
    EXPECT_FLOAT_EQ(topRight.y, 50.0f + 2.0f * (5.0f + 10.0f));
}

}  // namespace
}  // namespace engine
