/*
 * Checks the label's sizes, wrapping, outline, content scale and the caching of its glyph quads.
 * Sizes are in points, while glyphs are rendered at points times the content scale factor, so
 * several tests compare the two. Setters only mark a label as changed; asking for its glyph quads
 * does the pending work and raises the render count. Most expectations are relative to a label's
 * own natural size, which keeps them independent of the exact metrics of the installed font.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr const char* kRegular = "PingFangSC-Regular";
constexpr float kFontSize = 30.0f;
// Eight equal words and eight equal characters: half of either fits on a line exactly.
const std::string kEnglish = "Spin Spin Spin Spin Spin Spin Spin Spin";
const std::string kChinese = "恭喜发财恭喜发财";

class LabelTest : public RenderFixture {
protected:
    // EXPECT_NE records a failure but does not stop the test, because ASSERT macros cannot be used
    // in a function that returns a value.
    static Label* label(const std::string& text, float fontSize = kFontSize) {
        Label* created = Label::createWithSystemFont(text, kRegular, fontSize);
        EXPECT_NE(created, nullptr);
        return created;
    }
};

TEST_F(LabelTest, WithoutDimensionsTheContentSizeIsTheNaturalSize) {
    for (const std::string& text : {kEnglish, kChinese}) {
        Label* single = label(text);
        const Size size = single->getContentSize();
        EXPECT_EQ(size, single->getNaturalSize()) << text;
        EXPECT_EQ(single->getLineCount(), 1) << text;
        EXPECT_GE(size.height, kFontSize) << "a line is at least as tall as the font size";
        EXPECT_LT(size.height, 2.0f * kFontSize);
        // Doubling the text doubles the width but must not add a line, since no dimensions were
        // given.
        EXPECT_EQ(label(text + text)->getContentSize().height, size.height);
        EXPECT_NEAR(label(text + text)->getContentSize().width, 2.0f * size.width, 2.0f);
    }
    // Chinese characters are one font size wide each.
    EXPECT_NEAR(label(kChinese)->getContentSize().width, 8.0f * kFontSize, 0.05f * 8 * kFontSize);
    EXPECT_EQ(label("Two\nlines")->getLineCount(), 2);
}

TEST_F(LabelTest, WrappingAtAFractionOfTheNaturalWidthMultipliesTheLines) {
    for (const std::string& text : {kEnglish, kChinese}) {
        const Size natural = label(text)->getContentSize();
        for (const int parts : {2, 4}) {
            Label* wrapped = label(text);
            // Rounding up and adding a point lets an exact fraction of the text fit. With a
            // natural width of 240 and two parts the width is 121: four characters of 30 fill 120,
            // and a fifth would need 150.
            const float width = std::ceil(natural.width / static_cast<float>(parts)) + 1.0f;
            wrapped->setDimensions(width, 0.0f);
            EXPECT_EQ(wrapped->getLineCount(), parts) << text;
            // The width is the one asked for, not that of the longest line; the height is a whole
            // number of lines.
            EXPECT_EQ(wrapped->getContentSize(), Size(width, parts * natural.height)) << text;
            EXPECT_EQ(wrapped->getNaturalSize(), natural) << "the natural size ignores wrapping";
        }
    }
}

TEST_F(LabelTest, FixedDimensionsAreTheContentSizeWhateverTheText) {
    // A line is at least 30 points tall here, so two already exceed the box's 50 points and the
    // text is sure to overflow.
    Label* boxed =
        Label::createWithSystemFont(kEnglish + " " + kChinese, kRegular, kFontSize, {200.0f, 50.0f},
                                    TextHAlignment::Center, TextVAlignment::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), Size(200.0f, 50.0f));
    EXPECT_GT(boxed->getLineCount(), 1) << "lines beyond the box are cut off, not dropped";
    // A text far smaller than the box must not shrink it either.
    boxed->setString("x");
    EXPECT_EQ(boxed->getContentSize(), Size(200.0f, 50.0f));
}

TEST_F(LabelTest, AnOutlineWidensBothSidesByItsWidth) {
    for (const float scale : {1.0f, 2.0f}) {
        harness().director().setContentScaleFactor(scale);
        for (const std::string& text : {kEnglish, kChinese}) {
            Label* outlined = label(text);
            const Size plain = outlined->getContentSize();
            outlined->enableOutline({0, 0, 0, 255}, 2.0f);
            // Two points on either side add four to both width and height. The outline is given in
            // points, so the sum is the same at scale 2, where it covers four pixels a side.
            EXPECT_EQ(outlined->getContentSize(), Size(plain.width + 4.0f, plain.height + 4.0f))
                << text << " at scale " << scale;
            outlined->disableOutline();
            // Switching the outline off must give back exactly the old size, with nothing left
            // over in the cached layout.
            EXPECT_EQ(outlined->getContentSize(), plain);
        }
    }
}

TEST_F(LabelTest, DrawsAtTheContentScaleFactor) {
    const Size atOne = label(kEnglish)->getContentSize();
    harness().director().setContentScaleFactor(2.0f);
    Label* sharp = label(kEnglish);
    const Size atTwo = sharp->getContentSize();
    // The tolerance is needed because the text is measured at two different pixel sizes, whose
    // rounded metrics do not have to agree exactly once turned back into points.
    EXPECT_NEAR(atTwo.width, atOne.width, 0.03f * atOne.width);
    EXPECT_NEAR(atTwo.height, atOne.height, 2.0f);
    // Every glyph takes two texels of the atlas per point, one per pixel of the full-HD frame.
    ASSERT_EQ(sharp->getGlyphTextures().size(), 1u);
    // Texture coordinates are fractions of the page, so multiplying by its side gives texels. The
    // width serves for both axes because pages are square.
    const auto page = static_cast<float>(sharp->getGlyphTextures()[0]->getPixelsWide());
    ASSERT_FALSE(sharp->getGlyphQuads().empty());
    for (const Quad& quad : sharp->getGlyphQuads()) {
        EXPECT_FLOAT_EQ((quad.topRight.texCoord.x - quad.topLeft.texCoord.x) * page,
                        2.0f * (quad.topRight.position.x - quad.topLeft.position.x));
        // The operands swap sides here: texture coordinates grow downwards while positions grow
        // upwards, and both differences have to be positive.
        EXPECT_FLOAT_EQ((quad.bottomLeft.texCoord.y - quad.topLeft.texCoord.y) * page,
                        2.0f * (quad.topLeft.position.y - quad.bottomLeft.position.y));
    }
}

TEST_F(LabelTest, RendersAgainOnlyAfterAChangeOfWhatItShows) {
    Label* changing = label("Spin");
    // The steps run in order on one label and build on each other: "the same outline" means
    // something only after "outline" has set it. Moving or removing a step changes what later ones
    // prove.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool rendersAgain;
    } steps[] = {
        {"first draw", [] {}, true},
        {"nothing", [] {}, false},
        {"the same text", [&] { changing->setString("Spin"); }, false},
        {"node colour, opacity and position",
         [&] {
             // These belong to the node and are applied when it is drawn, so the glyphs need no
             // new rendering.
             changing->setColor({255, 0, 0});
             changing->setOpacity(100);
             changing->setPosition({10.0f, 10.0f});
         },
         false},
        {"text", [&] { changing->setString("Stop"); }, true},
        {"text colour",
         [&] {
             changing->setTextColor({255, 215, 0, 255});
         },
         true},
        {"the same text colour",
         [&] {
             changing->setTextColor({255, 215, 0, 255});
         },
         false},
        {"outline",
         [&] {
             changing->enableOutline({23, 115, 23, 255}, 2.0f);
         },
         true},
        {"the same outline",
         [&] {
             changing->enableOutline({23, 115, 23, 255}, 2.0f);
         },
         false},
        {"outline colour",
         [&] {
             // The width stays at 2 and only the colour differs, which must still count as a
             // change.
             changing->enableOutline({64, 64, 64, 255}, 2.0f);
         },
         true},
        {"dimensions", [&] { changing->setDimensions(200.0f, 0.0f); }, true},
        {"alignment",
         [&] { changing->setAlignment(TextHAlignment::Center, TextVAlignment::Center); }, true},
        {"font size", [&] { changing->setSystemFontSize(31.0f); }, true},
        {"font", [&] { changing->setSystemFontName("PingFangSC-Medium"); }, true},
        {"several changes at once",
         [&] {
             // Three setters raise the count by one, since the work waits until the quads are
             // asked for.
             changing->setString("Spin");
             changing->setSystemFontSize(30.0f);
             changing->setTextColor({255, 255, 255, 255});
         },
         true},
    };
    std::uint64_t renders = 0;
    for (const auto& step : steps) {
        step.apply();
        // Asking for the quads is what triggers a pending render; without this call the count
        // would not move.
        changing->getGlyphQuads();
        renders += step.rendersAgain ? 1 : 0;
        EXPECT_EQ(changing->getRenderCount(), renders) << step.change;
    }
}

TEST_F(LabelTest, DrawsInOneCallAndPlacesItsGlyphsOnceOverManyFrames) {
    Scene* scene = Scene::create();
    Label* drawn = label(kChinese);
    scene->addChild(drawn);
    const std::size_t glyphs = drawn->getGlyphQuads().size();
    EXPECT_GT(glyphs, 1u);
    for (int frame = 0; frame < 3; ++frame) {
        const FrameStats stats = Renderer::getInstance()->renderScene(*scene);
        EXPECT_EQ(stats.quads, glyphs);
        EXPECT_EQ(stats.drawCalls, 1u);
    }
    // The one render is the getGlyphQuads call before the loop; the three frames reuse its quads.
    EXPECT_EQ(drawn->getRenderCount(), 1u);
}

TEST_F(LabelTest, AnEmptyTextHasNoSizeAndDrawsNothing) {
    Label* empty = label("");
    EXPECT_EQ(empty->getContentSize(), Size(0.0f, 0.0f));
    EXPECT_TRUE(empty->getGlyphQuads().empty());
    Scene* scene = Scene::create();
    scene->addChild(empty);
    EXPECT_EQ(Renderer::getInstance()->renderScene(*scene).quads, 0u);
    empty->setDimensions(120.0f, 0.0f);
    // The width given is kept even without text, while the height comes from the lines, of which
    // there are none.
    EXPECT_EQ(empty->getContentSize(), Size(120.0f, 0.0f));
}

TEST_F(LabelTest, UnknownFontNamesUseTheRegularFace) {
    Label* unknown = Label::createWithSystemFont(kEnglish, "Helvetica", kFontSize);
    ASSERT_NE(unknown, nullptr);
    // Equal sizes stand in for equal faces here, as the label does not say which face it ended up
    // with.
    EXPECT_EQ(unknown->getContentSize(), label(kEnglish)->getContentSize());
}

}  // namespace
}  // namespace engine
