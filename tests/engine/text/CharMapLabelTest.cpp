/*
 * Checks labels that draw text by cutting equal cells out of a picture, counted row by row from a
 * first character. One fixture uses a whole texture as the picture, the other a sprite frame
 * inside a larger sheet, upright or stored rotated. Most checks read the label's quads directly:
 * positions are in points with y upward, while texture coordinates are fractions of the whole
 * texture with v downward. The rest render a scene to count draw calls, or ask for labels that
 * cannot be built and expect null.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/CharMapLabel.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// A digit sheet of 10 x 2 cells of 16 x 21 pixels: "0" to "9" on the first row, ":" to "C" on
// the second.
class CharMapLabelTest : public RenderFixture {
protected:
    // Ten cells of 16 pixels give the 160, two rows of 21 give the 42.
    void SetUp() override { sheet_ = solidTexture(160, 42); }

    CharMapLabel* label(const std::string& text) {
        CharMapLabel* created = CharMapLabel::createWithTexture(text, sheet_.get(), 16, 21, '0');
        EXPECT_NE(created, nullptr);
        return created;
    }

    RefPtr<Texture2D> sheet_;
};

TEST_F(CharMapLabelTest, EachCharacterIsOneQuadOfItsCell) {
    CharMapLabel* digits = label("09:");
    EXPECT_EQ(digits->getContentSize(), Size(48.0f, 21.0f));
    const std::vector<Quad>& quads = digits->getQuads();
    ASSERT_EQ(quads.size(), 3u);
    // '9' is cell 9, so u starts at 144 / 160 = 0.9. ':' is cell 10, the first of the second row,
    // so u is 0 and v is 21 / 42 = 0.5.
    const struct {
        float left;
        float u0;
        float v0;
    } expected[] = {{0.0f, 0.0f, 0.0f}, {16.0f, 0.9f, 0.0f}, {32.0f, 0.0f, 0.5f}};
    for (std::size_t index = 0; index < quads.size(); ++index) {
        const Quad& quad = quads[index];
        EXPECT_FLOAT_EQ(quad.bottomLeft.position.x, expected[index].left);
        EXPECT_FLOAT_EQ(quad.topRight.position.x, expected[index].left + 16.0f);
        EXPECT_FLOAT_EQ(quad.topRight.position.y, 21.0f);
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.x, expected[index].u0);
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.y, expected[index].v0);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.x, expected[index].u0 + 0.1f);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.y, expected[index].v0 + 0.5f);
    }
}

TEST_F(CharMapLabelTest, CharactersWithoutACellLeaveTheirPlaceEmpty) {
    CharMapLabel* digits = label("1 2");  // ' ' comes before '0'; 'D' after the last cell
    EXPECT_EQ(digits->getContentSize().width, 48.0f);
    // The blank gets no quad but keeps its width, so the second quad belongs to '2' and starts at
    // 2 x 16 = 32.
    ASSERT_EQ(digits->getQuads().size(), 2u);
    EXPECT_FLOAT_EQ(digits->getQuads()[1].bottomLeft.position.x, 32.0f);
    digits->setString("D");
    EXPECT_TRUE(digits->getQuads().empty());
    EXPECT_EQ(digits->getContentSize(), Size(16.0f, 21.0f));
}

TEST_F(CharMapLabelTest, CellsArePixelsOverTheContentScaleFactor) {
    harness().director().setContentScaleFactor(2.0f);
    CharMapLabel* digits = label("30");
    // Two cells of 16 x 21 pixels at factor 2 are 8 x 10.5 points apiece, 16 x 10.5 together.
    EXPECT_EQ(digits->getContentSize(), Size(16.0f, 10.5f));
    EXPECT_FLOAT_EQ(digits->getQuads()[1].bottomLeft.position.x, 8.0f);
}

TEST_F(CharMapLabelTest, ALabelIsOneBatchAndTintsItsQuads) {
    Scene* scene = Scene::create();
    CharMapLabel* digits = label("1234567890");
    digits->setColor({255, 0, 0});
    digits->setOpacity(128);
    scene->addChild(digits);
    const FrameStats stats = Renderer::getInstance()->renderScene(*scene);
    EXPECT_EQ(stats.quads, 10u);
    EXPECT_EQ(stats.drawCalls, 1u);
    // The vertex colour already has the opacity multiplied in, so colour and opacity are checked
    // together.
    EXPECT_EQ(digits->getQuads()[0].topLeft.color, premultipliedColor({255, 0, 0}, 128));
}

TEST_F(CharMapLabelTest, ACellLargerThanThePictureOrAMissingPictureFails) {
    // A cell 200 pixels wide does not fit once into the 160 pixel picture, so there is nothing to
    // cut.
    EXPECT_EQ(CharMapLabel::createWithTexture("1", sheet_.get(), 200, 21, '0'), nullptr);
    EXPECT_EQ(CharMapLabel::createWithTexture("1", nullptr, 16, 21, '0'), nullptr);
    EXPECT_EQ(CharMapLabel::create("1", "missing-digits.png", 16, 21, '0'), nullptr);
}

// The same 10 x 2 digit picture as a frame at (64, 32) of a 256 x 128 sheet that holds other
// pictures too: wide enough for 16 cells in a row, so that cells counted from the texture instead
// of the frame land elsewhere.
class CharMapFrameTest : public RenderFixture {
protected:
    static constexpr float kSheetWidth = 256.0f;
    static constexpr float kSheetHeight = 128.0f;

    CharMapFrameTest() : sheet_(solidTexture(256, 128)) {}
    // The frame cache is shared by the process; clearing it keeps "digits.png" from being found by
    // other tests.
    ~CharMapFrameTest() override { SpriteFrameCache::getInstance()->removeSpriteFrames(); }

    // The rectangle's size is that of the upright picture, 160 x 42, even when the frame is stored
    // turned.
    SpriteFrame* digitsFrame(bool rotated) {
        return SpriteFrame::create(sheet_.get(), {64.0f, 32.0f, 160.0f, 42.0f}, rotated, {},
                                   {160.0f, 42.0f});
    }

    RefPtr<Texture2D> sheet_;
};

struct CellCase {
    char character;
    // The cell's top left corner in the sheet, in pixels.
    float left;
    float top;
};

TEST_F(CharMapFrameTest, CellsAreCutFromTheFrameRectangleInsideTheSheet) {
    // The frame's corner (64, 32) is added to the cell's offset. '9' starts at 64 + 9 x 16 = 208.
    // ':' is cell 10 and wraps to the second row at 32 + 21 = 53; '<' is cell 12, two columns
    // further, at 64 + 32 = 96. With the sheet's 16 cells in a row ':' would not wrap at all.
    const CellCase cases[] = {
        {'0', 64.0f, 32.0f}, {'9', 208.0f, 32.0f}, {':', 64.0f, 53.0f}, {'<', 96.0f, 53.0f}};
    for (const CellCase& cell : cases) {
        SCOPED_TRACE(cell.character);
        CharMapLabel* label = CharMapLabel::createWithSpriteFrame(std::string(1, cell.character),
                                                                  digitsFrame(false), 16, 21, '0');
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTexture(), sheet_.get());
        ASSERT_EQ(label->getQuads().size(), 1u);
        const Quad& quad = label->getQuads()[0];
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.x, cell.left / kSheetWidth);
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.y, cell.top / kSheetHeight);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.x, (cell.left + 16.0f) / kSheetWidth);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.y, (cell.top + 21.0f) / kSheetHeight);
    }
    // Cell 20 would still lie inside the sheet, but not inside the frame.
    CharMapLabel* past = CharMapLabel::createWithSpriteFrame("D", digitsFrame(false), 16, 21, '0');
    ASSERT_NE(past, nullptr);
    EXPECT_TRUE(past->getQuads().empty());
}

TEST_F(CharMapFrameTest, ARotatedFrameIsReadTurnedBack) {
    // Stored turned clockwise: 42 x 160 pixels from (64, 32); the picture's left edge runs along
    // the region's top, its top edge along the region's right side.
    CharMapLabel* label = CharMapLabel::createWithSpriteFrame("1", digitsFrame(true), 16, 21, '0');
    ASSERT_NE(label, nullptr);
    const Quad& quad = label->getQuads().at(0);
    // Cell 1 covers 16 to 32 across the upright picture and 0 to 21 down it. Across becomes down
    // in the sheet: 32 + 16 = 48 and 32 + 32 = 64. Down becomes leftward from the region's right
    // side at 64 + 42 = 106: 106 for the top and 106 - 21 = 85 for the bottom.
    const struct {
        const char* corner;
        const QuadVertex& vertex;
        float x;
        float y;
    } corners[] = {{"top left", quad.topLeft, 106.0f, 48.0f},
                   {"top right", quad.topRight, 106.0f, 64.0f},
                   {"bottom left", quad.bottomLeft, 85.0f, 48.0f},
                   {"bottom right", quad.bottomRight, 85.0f, 64.0f}};
    for (const auto& corner : corners) {
        EXPECT_FLOAT_EQ(corner.vertex.texCoord.x, corner.x / kSheetWidth) << corner.corner;
        EXPECT_FLOAT_EQ(corner.vertex.texCoord.y, corner.y / kSheetHeight) << corner.corner;
    }
}

TEST_F(CharMapFrameTest, AMissingFrameIsLoggedAsMissingAndATrimmedOneIsRefused) {
    {
        // Captured in a scope of its own, so that the line count further down covers the trimmed
        // frame alone.
        testing::LogCapture capture;
        EXPECT_EQ(CharMapLabel::createWithSpriteFrameName("1", "gone-digits.png", 16, 21, '0'),
                  nullptr);
        EXPECT_EQ(capture.missing(), std::vector<std::string>{"sprite frame: gone-digits.png"});
    }
    testing::LogCapture capture;
    // Just 150 of the 160 columns are stored, and the offset of -5 puts the missing ten at the
    // right. The last cell, from 144 to 160, would have six of its 16 columns.
    SpriteFrame* trimmed = SpriteFrame::create(sheet_.get(), {64.0f, 32.0f, 150.0f, 42.0f}, false,
                                               {-5.0f, 0.0f}, {160.0f, 42.0f});
    EXPECT_EQ(CharMapLabel::createWithSpriteFrame("1", trimmed, 16, 21, '0'), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    // One pixel wider than the frame is refused, although the 256 pixel sheet could hold such a
    // cell: the limit is the frame, not the texture.
    EXPECT_EQ(CharMapLabel::createWithSpriteFrame("1", digitsFrame(false), 161, 21, '0'), nullptr);
}

// The reason for a frame: between two sprites of its sheet the label adds no draw call, where a
// picture of its own costs the label's call and the one that resumes the sheet.
TEST_F(CharMapFrameTest, ALabelOfASheetFrameBatchesWithTheSheetsSprites) {
    // The sheet-frame case looks its frame up by name, so it has to be in the cache before the
    // label is created.
    SpriteFrameCache::getInstance()->addSpriteFrame(digitsFrame(false), "digits.png");
    RefPtr<Texture2D> ownPicture = solidTexture(160, 42);
    // With the sheet frame, sprite, label and sprite share one texture and one call. With its own
    // picture the textures alternate sheet, picture, sheet, which takes three.
    const struct {
        const char* what;
        std::function<CharMapLabel*()> create;
        std::size_t drawCalls;
    } cases[] = {
        {"sheet frame",
         [] { return CharMapLabel::createWithSpriteFrameName("42", "digits.png", 16, 21, '0'); },
         1},
        {"own picture",
         [&] { return CharMapLabel::createWithTexture("42", ownPicture.get(), 16, 21, '0'); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Scene::create();
        // The icon's 32 x 32 corner of the sheet stays clear of the digits, which begin at x 64,
        // but shares their texture.
        SpriteFrame* icon = SpriteFrame::create(sheet_.get(), {0.0f, 0.0f, 32.0f, 32.0f});
        CharMapLabel* label = c.create();
        ASSERT_NE(label, nullptr);
        // A sprite under the label and one over it.
        for (Node* node : std::initializer_list<Node*>{Sprite::createWithSpriteFrame(icon), label,
                                                       Sprite::createWithSpriteFrame(icon)}) {
            // All three are put in the same place, so they overlap and the label really lies
            // between the two sprites.
            node->setPosition(100.0f, 100.0f);
            scene->addChild(node);
        }
        EXPECT_EQ(Renderer::getInstance()->renderScene(*scene).drawCalls, c.drawCalls);
    }
}

}  // namespace
}  // namespace engine
