/*
 * Checks text layout and rasterizing by looking at the pixels produced. Text is first laid out
 * into a block and then drawn from that block with the same style and box, so both calls have to
 * agree on them. Position is judged from the bounds of all pixels that are not fully transparent,
 * and colour from counting or locating opaque pixels. The later tests cover colour runs, which are
 * given as offsets into the text and come back as offsets into each line.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/SystemFonts.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

// The bounds are inclusive. The starting values are inverted, so the first inked pixel replaces
// all four, and an image without ink keeps right and bottom at -1.
struct InkBounds {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;

    float centreX() const { return (left + right) / 2.0f; }
    float centreY() const { return (top + bottom) / 2.0f; }
};

InkBounds inkBounds(const Image& image) {
    InkBounds bounds;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // Pixels are stored row by row with four bytes each, alpha last. The cast makes the
            // index arithmetic run in std::size_t instead of int.
            if (image.getPixels()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4 + 3] >
                0) {
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                          std::max(bounds.right, x), std::max(bounds.bottom, y)};
            }
        }
    }
    return bounds;
}

TextStyle style(Color4B color = {255, 255, 255, 255}) {
    TextStyle textStyle;
    // value() throws if no face is installed, which fails the test at once instead of measuring
    // with an empty face.
    textStyle.face = SystemFonts::faceFor("PingFangSC-Regular").value();
    textStyle.pixelSize = 40;
    textStyle.color = color;
    return textStyle;
}

Image render(std::string_view text, const TextStyle& textStyle, const TextBox& box) {
    const std::optional<TextBlock> block = TextRenderer::layout(text, textStyle, box);
    EXPECT_TRUE(block.has_value());
    std::optional<Image> image = TextRenderer::rasterize(*block, textStyle, box);
    EXPECT_TRUE(image.has_value());
    // The transparent 1 by 1 image lets the caller carry on after a recorded failure.
    return image ? std::move(*image) : Image(1, 1, {0, 0, 0, 0});
}

TEST(TextRendererTest, PlacesTheTextByItsAlignmentsInTheBox) {
    const struct {
        TextHAlignment horizontal;
        TextVAlignment vertical;
        float expectedX;  // of the ink's centre, in fractions of the box
        float expectedY;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.0f, 0.0f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 1.0f, 1.0f},
    };
    for (const auto& testCase : cases) {
        TextBox box{400, 200, testCase.horizontal, testCase.vertical, false};
        const InkBounds ink = inkBounds(render("Win 你好", style(), box));
        const float inkWidth = static_cast<float>(ink.right - ink.left);
        const float inkHeight = static_cast<float>(ink.bottom - ink.top);
        // The ink's centre where the alignment puts a block of its size, give or take the
        // glyphs' side bearings and the space above and below the ink inside a line.
        const float wantedX = inkWidth / 2.0f + testCase.expectedX * (400.0f - inkWidth);
        const float wantedY = inkHeight / 2.0f + testCase.expectedY * (200.0f - inkHeight);
        EXPECT_NEAR(ink.centreX(), wantedX, 6.0f);
        EXPECT_NEAR(ink.centreY(), wantedY, 14.0f);
    }
}

TEST(TextRendererTest, TheOutlineSurroundsTheGlyphsInItsColour) {
    TextStyle outlined = style({255, 0, 0, 255});
    outlined.outlinePixels = 3;
    outlined.outlineColor = {0, 0, 255, 255};
    const Image plain = render("Spin", style({255, 0, 0, 255}), {});
    const Image image = render("Spin", outlined, {});
    // Three pixels on both sides add six to each dimension. The empty box leaves the image at the
    // text's natural size.
    EXPECT_EQ(image.getWidth(), plain.getWidth() + 6);
    EXPECT_EQ(image.getHeight(), plain.getHeight() + 6);

    const InkBounds plainInk = inkBounds(plain);
    const InkBounds outlinedInk = inkBounds(image);
    // The ink must grow as the image does; otherwise the image would merely have gained empty
    // margins. One pixel is allowed for soft edges.
    EXPECT_NEAR(outlinedInk.right - outlinedInk.left, plainInk.right - plainInk.left + 6, 1);

    int red = 0;
    int blue = 0;
    const std::vector<std::uint8_t>& pixels = image.getPixels();
    for (std::size_t index = 0; index < pixels.size(); index += 4) {
        const std::uint8_t alpha = pixels[index + 3];
        for (int channel = 0; channel < 3; ++channel) {
            // With premultiplied alpha no colour channel can exceed the alpha of its pixel.
            ASSERT_LE(pixels[index + channel], alpha) << "premultiplied alpha";
        }
        // Counts only opaque pixels at full strength in one colour, which leaves out the blended
        // ones where glyph and outline meet.
        red += alpha == 255 && pixels[index] == 255 ? 1 : 0;
        blue += alpha == 255 && pixels[index + 2] == 255 ? 1 : 0;
    }
    EXPECT_GT(red, 50) << "the glyphs keep the text colour";
    EXPECT_GT(blue, red) << "a 3-pixel outline around thin glyphs covers more than they do";
}

TEST(TextRendererTest, AnUnreadableFaceLaysNothingOut) {
    TextStyle broken = style();
    broken.face.path = "/nonexistent/font.ttc";
    // A missing font file already shows up at layout, so there is no block that could be handed on
    // to rasterize.
    EXPECT_FALSE(TextRenderer::layout("x", broken, {}).has_value());
}

TEST(TextRendererTest, ColourRunsFallOnTheLinesTheyCoverWithoutMovingABreak) {
    const std::string text = "Spin Spin Spin Spin";
    const TextBox narrow{0, 0, TextHAlignment::Left, TextVAlignment::Top, false};
    const std::optional<TextBlock> natural = TextRenderer::layout(text, style(), narrow);
    ASSERT_TRUE(natural.has_value());
    TextBox box = narrow;
    // Half the natural width plus a little holds two words with the space between them, but not
    // three.
    box.width = natural->width / 2 + 2;
    const Color4B red{255, 0, 0, 255};
    // "Spin Spin" on each line; the run covers "n Spin S", across the break.
    const TextRun run{3, 11, red};
    const std::optional<TextBlock> plain = TextRenderer::layout(text, style(), box);
    const std::optional<TextBlock> colored = TextRenderer::layout(text, style(), box, {&run, 1});
    ASSERT_TRUE(plain && colored);
    ASSERT_EQ(colored->lines.size(), 2u);
    EXPECT_EQ(colored->lines[0].text, plain->lines[0].text);
    EXPECT_EQ(colored->lines[1].text, plain->lines[1].text);
    // Runs are cut at the break and counted from the start of their line. The first line ends at
    // 9, so 3 to 11 becomes 3 to 9. The space at 9 belongs to no line, and the second line starts
    // at 10, which turns the rest into 0 to 1.
    EXPECT_EQ(colored->lines[0].runs, (std::vector<TextRun>{{3, 9, red}}));
    EXPECT_EQ(colored->lines[1].runs, (std::vector<TextRun>{{0, 1, red}}));
    EXPECT_EQ(colored->width, plain->width);
    EXPECT_EQ(colored->height, plain->height);
}

TEST(TextRendererTest, ARunIsDrawnInItsColourAndTheRestInTheStylesColour) {
    // Equal letters put the change of colour in the middle of the image.
    const std::string text = "HHHHHHHH";
    const TextRun firstHalf{0, 4, {255, 0, 0, 255}};
    const std::optional<TextBlock> block = TextRenderer::layout(text, style(), {}, {&firstHalf, 1});
    ASSERT_TRUE(block.has_value());
    const std::optional<Image> image = TextRenderer::rasterize(*block, style(), {});
    ASSERT_TRUE(image.has_value());
    int rightmostRed = -1;
    // Starts one past the last column, so the check after the loop can tell that no white pixel
    // was found.
    int leftmostWhite = image->getWidth();
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            const std::uint8_t* pixel =
                &image->getPixels()[(static_cast<std::size_t>(y) * image->getWidth() + x) * 4];
            // Soft glyph edges mix in transparency and would blur the colour test, so only nearly
            // opaque pixels count.
            if (pixel[3] < 250) {
                continue;
            }
            if (pixel[0] > 240 && pixel[1] < 20) {
                rightmostRed = std::max(rightmostRed, x);
            } else if (pixel[0] > 240 && pixel[1] > 240) {
                leftmostWhite = std::min(leftmostWhite, x);
            }
        }
    }
    ASSERT_GE(rightmostRed, 0);
    ASSERT_LT(leftmostWhite, image->getWidth());
    // The rightmost red lying left of the leftmost white means that the two colours do not overlap
    // in any column.
    EXPECT_LT(rightmostRed, leftmostWhite);
    // An eighth of the width is about one of the eight letters, which covers the gap beside the
    // fourth.
    EXPECT_NEAR(rightmostRed, image->getWidth() / 2, image->getWidth() / 8);
}

}  // namespace
}  // namespace engine
