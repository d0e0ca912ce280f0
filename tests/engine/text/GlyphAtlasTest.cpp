/*
 * Checks how labels share the glyph atlas: which glyphs get the same texture coordinates, how many
 * pages exist, how many bytes are uploaded and how many draw calls result. Each test puts labels
 * in one scene, renders it through the null backend and compares frame statistics with the atlas's
 * page count. Labels own their share of the atlas, so a page lives as long as some label uses it.
 * Freeing a label takes two steps: removal from the scene, then a frame step that drains the
 * autorelease pool.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr const char* kRegular = "PingFangSC-Regular";

class GlyphAtlasTest : public RenderFixture {
protected:
    void SetUp() override { scene_ = Scene::create(); }

    // A label kept alive by the test's scene.
    Label* show(const std::string& text, float fontSize = 24.0f) {
        Label* label = Label::createWithSystemFont(text, kRegular, fontSize);
        EXPECT_NE(label, nullptr);
        scene_->addChild(label);
        // The count already includes this label, so the first one sits at y 40, the second at 80,
        // and no two overlap.
        label->setPosition(100.0f, 40.0f * static_cast<float>(scene_->getChildrenCount()));
        return label;
    }

    FrameStats render() { return Renderer::getInstance()->renderScene(*scene_); }

    // Needs a label with at least one visible glyph, since quad 0 is read without a check.
    static Vec2 firstTexCoord(Label* label) { return label->getGlyphQuads()[0].topLeft.texCoord; }

    // Holds a reference of its own, so the scene outlives the frame steps that drain the
    // autorelease pool.
    RefPtr<Scene> scene_;
};

TEST_F(GlyphAtlasTest, LabelsOfOneFontShareGlyphsAndOneTextureAndDrawInOneCall) {
    Label* spin = show("Spin");
    Label* spins = show("Spins 恭喜");
    Label* chinese = show("恭喜发财");
    ASSERT_EQ(spin->getGlyphTextures().size(), 1u);
    EXPECT_EQ(spins->getGlyphTextures(), spin->getGlyphTextures());
    EXPECT_EQ(chinese->getGlyphTextures(), spin->getGlyphTextures());
    // The same glyph is the same picture: "S" of both, "恭" of both.
    EXPECT_EQ(firstTexCoord(spins), firstTexCoord(spin));
    // Quad 5 is "恭" because the space gets no quad: "Spins" takes 0 to 4 and the two Chinese
    // characters take 5 and 6.
    EXPECT_EQ(chinese->getGlyphQuads()[0].topLeft.texCoord,
              spins->getGlyphQuads()[5].topLeft.texCoord);
    const FrameStats stats = render();
    EXPECT_EQ(stats.quads, 4u + 7u + 4u);
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 1u);
}

TEST_F(GlyphAtlasTest, NewGlyphsUploadOnlyTheirOwnPixelsAndDrawingUploadsNothing) {
    show("Spin");
    render();
    ASSERT_EQ(GlyphAtlas::getInstance().pageCount(), 1u);
    // Four bytes per pixel: with pages of 1024 pixels a side that is 4,194,304 bytes, so the limit
    // of a hundredth below is about 41,943.
    const std::size_t pageBytes =
        static_cast<std::size_t>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize * 4;
    // Taken after the first render, so whatever creating the page uploaded stays out of the
    // difference.
    const std::size_t afterFirst = nullBackend().uploadedTextureBytes();
    show("Bonus 恭喜");
    render();
    const std::size_t glyphBytes = nullBackend().uploadedTextureBytes() - afterFirst;
    EXPECT_GT(glyphBytes, 0u);
    EXPECT_LT(glyphBytes, pageBytes / 100);
    render();
    EXPECT_EQ(nullBackend().uploadedTextureBytes(), afterFirst + glyphBytes);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 1u);
}

TEST_F(GlyphAtlasTest, TheSameTextInTwoSizesHasGlyphsOfItsOwnOnTheSamePage) {
    Label* small = show("Coins", 20.0f);
    Label* large = show("Coins", 40.0f);
    ASSERT_EQ(small->getGlyphQuads().size(), large->getGlyphQuads().size());
    EXPECT_EQ(small->getGlyphTextures(), large->getGlyphTextures());
    for (std::size_t index = 0; index < small->getGlyphQuads().size(); ++index) {
        const Quad& a = small->getGlyphQuads()[index];
        const Quad& b = large->getGlyphQuads()[index];
        EXPECT_NE(a.topLeft.texCoord, b.topLeft.texCoord) << index;
        // Twice the font size should give twice the quad width; two units of slack absorb rounding
        // to whole pixels.
        EXPECT_NEAR(b.topRight.position.x - b.topLeft.position.x,
                    2.0f * (a.topRight.position.x - a.topLeft.position.x), 2.0f)
            << index;
    }
    EXPECT_NEAR(large->getContentSize().width, 2.0f * small->getContentSize().width, 3.0f);
    EXPECT_EQ(render().drawCalls, 1u);
}

TEST_F(GlyphAtlasTest, AFullPageStartsAnotherAndTheFirstKeepsItsGlyphs) {
    // Glyphs of 300 pixels: a page of 1024 holds far fewer than 26 of them.
    Label* first = show("A", 300.0f);
    const Vec2 a = firstTexCoord(first);
    Label* alphabet = show("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 300.0f);
    ASSERT_EQ(alphabet->getGlyphTextures().size(), 2u);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 2u);
    EXPECT_EQ(alphabet->getGlyphTextures()[0], first->getGlyphTextures()[0]);
    EXPECT_EQ(firstTexCoord(alphabet), a);
    EXPECT_EQ(firstTexCoord(first), a);
    EXPECT_EQ(render().batches, 2u);  // one per page
    // One quad for the single "A" and 26 for the alphabet, although both "A"s use the same place
    // in the atlas.
    EXPECT_EQ(render().quads, 27u);
}

TEST_F(GlyphAtlasTest, ALabelFreedLeavesTheGlyphsOthersUseAndTheLastOneFreesThePage) {
    Label* kept = show("Coin");
    Label* freed = show("Coins");
    const Vec2 c = firstTexCoord(kept);
    // Copied before the other label goes, to show afterwards that the kept one was not moved to
    // another texture.
    const std::vector<Texture2D*> textures = kept->getGlyphTextures();
    freed->removeFromParent();
    harness().stepFrames(1);  // drains the autorelease pool: the label is gone
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 1u);
    EXPECT_EQ(kept->getGlyphTextures(), textures);
    EXPECT_EQ(render().quads, 4u);
    // A new label finds "C" where it was.
    EXPECT_EQ(firstTexCoord(show("Cat")), c);
    scene_->removeAllChildren();
    harness().stepFrames(1);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 0u);
    // With the atlas empty again, a new label has to be able to start a fresh page.
    EXPECT_EQ(show("Coin")->getGlyphQuads().size(), 4u);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 1u);
}

}  // namespace
}  // namespace engine
