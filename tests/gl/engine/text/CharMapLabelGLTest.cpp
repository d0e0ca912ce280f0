/*
 * Checks that a character map label cuts its cells correctly out of a sprite frame, whether the
 * frame lies upright in the sheet or turned. colourAt() defines the sheet pixel by pixel and
 * sheet() uploads it; the test then draws the same text from both frames and compares each pixel
 * of the label with the colour of its digit. Blue surrounds both frames, so a cell read from the
 * wrong place shows up as a wrong colour.
 */
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/text/CharMapLabel.h"
#include "tests/gl/GLFixture.h"

namespace engine {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr int kCell = 8;
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

// A blue 64 x 48 sheet holding the same two-cell digit picture ("0" red, "1" green, 8 x 8 pixels
// each) twice: upright at (8, 8) and turned clockwise at (40, 8), where "0" is the region's
// upper half.
class CharMapLabelGLTest : public GLFixture {
protected:
    static Texture2D* sheet() {
        constexpr int kSheetWidth = 64;
        constexpr int kSheetHeight = 48;
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kSheetHeight; ++y) {
            for (int x = 0; x < kSheetWidth; ++x) {
                const Color4B color = colourAt(x, y);
                pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
            }
        }
        return Texture2D::create(
            Image::fromStraightAlpha(kSheetWidth, kSheetHeight, std::move(pixels)));
    }

    // The upright picture takes columns 8 to 23 and rows 8 to 15, the turned one columns 40 to 47
    // and rows 8 to 23. So (18, 10) is green as the right cell of the first, and (42, 18) is green
    // as the lower cell of the second.
    static Color4B colourAt(int x, int y) {
        const bool upright = x >= 8 && x < 8 + 2 * kCell && y >= 8 && y < 8 + kCell;
        if (upright) {
            return x < 8 + kCell ? kRed : kGreen;
        }
        const bool turned = x >= 40 && x < 40 + kCell && y >= 8 && y < 8 + 2 * kCell;
        if (turned) {
            return y < 8 + kCell ? kRed : kGreen;
        }
        return kBlue;
    }

    // Alpha is left out of the comparison; each colour channel may be off by 2.
    static bool near(const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }
};

// Every pixel of the label shows its cell's colour and none of the sheet around the frame.
TEST_F(CharMapLabelGLTest, EachCellShowsItsPictureFromTheFrameUprightOrTurned) {
    useDesignSize(kWidth, kHeight);
    RefPtr<Texture2D> texture = sheet();
    // Both regions give the size as shown, 16 x 8. For the turned frame the pixels in the sheet
    // take up 8 x 16.
    const struct {
        const char* what;
        Rect region;
        bool rotated;
    } cases[] = {{"upright", {8.0f, 8.0f, 16.0f, 8.0f}, false},
                 {"turned", {40.0f, 8.0f, 16.0f, 8.0f}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Scene> scene = Scene::create();
        SpriteFrame* frame =
            SpriteFrame::create(texture.get(), c.region, c.rotated, {}, c.region.size);
        // The text reverses the order of the cells in the sheet, so a label that ignored the
        // characters would fail. With '0' as the first character, "1" is cell 1, green, and comes
        // first.
        CharMapLabel* label = CharMapLabel::createWithSpriteFrame("10", frame, kCell, kCell, '0');
        ASSERT_NE(label, nullptr);
        // With its anchor at the lower left corner, the label covers x 10 to 25 and y 10 to 17,
        // which are rows 21 up to 14 of the screenshot.
        label->setAnchorPoint({0.0f, 0.0f});
        label->setPosition(10.0f, 10.0f);
        scene->addChild(label);

        const std::optional<Image> image = Screenshot::captureScene(*scene, kWidth, kHeight);
        ASSERT_TRUE(image.has_value());
        // Counting gives one message for the whole label instead of up to 128, one for each of its
        // 16 x 8 pixels.
        int wrong = 0;
        for (int y = 10; y < 10 + kCell; ++y) {
            for (int x = 10; x < 10 + 2 * kCell; ++x) {
                // The screenshot's first row is the top of the scene.
                const Color4B pixel = pixelAt(*image, x, kHeight - 1 - y);
                wrong += near(pixel, x < 10 + kCell ? kGreen : kRed) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace engine
