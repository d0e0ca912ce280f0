/*
 * Renders one fixed 400 by 240 scene of labels and compares the picture with the stored image
 * "label_scene". The scene mixes plain, outlined, tinted, wrapped and boxed system-font labels
 * with a number drawn from a digit sheet that is painted at run time. The fixture supplies the GL
 * setup and design size, the test body builds the scene in reading order, and the harness runs it
 * before the capture. A change to a text, position, colour or size below changes the picture, so
 * the stored image has to change with it.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/text/SystemFonts.h"
#include "engine/text/TextRenderer.h"
#include "tests/gl/GLFixture.h"
#include "tests/golden/GoldenImage.h"

namespace engine {
namespace {

constexpr int kDigitWidth = 16;
constexpr int kDigitHeight = 24;

// A digit sheet for the character map, drawn here: "0" to "9" side by side, gold.
Image paintDigitSheet() {
    // The sheet is 160 by 24 pixels of four bytes, 15360 bytes in all, and each cell is filled by
    // its own digit below.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(10 * kDigitWidth * kDigitHeight) * 4);
    TextStyle style;
    style.face = SystemFonts::faceFor("PingFangSC-Semibold").value();
    style.pixelSize = 20;
    style.color = {255, 200, 40, 255};
    const TextBox cell{kDigitWidth, kDigitHeight, TextHAlignment::Center, TextVAlignment::Center,
                       false};
    for (int digit = 0; digit < 10; ++digit) {
        // Cells follow the character codes from '0' upward, the order CharMapLabel relies on when
        // it is given '0' as its first character.
        const std::string text(1, static_cast<char>('0' + digit));
        const Image glyph =
            *TextRenderer::rasterize(*TextRenderer::layout(text, style, cell), style, cell);
        for (int y = 0; y < kDigitHeight; ++y) {
            // The source stride is one cell width, which needs the rasterized glyph to be as wide
            // as the cell.
            const auto* row =
                glyph.getPixels().data() + static_cast<std::size_t>(y) * kDigitWidth * 4;
            // Copies one pixel row of the glyph into its cell of the wider sheet. For digit 3 and
            // row 2 the target starts at (2 * 160 + 3 * 16) * 4 = byte 1472.
            std::copy(row, row + kDigitWidth * 4,
                      sheet.data() + (static_cast<std::size_t>(y) * 10 * kDigitWidth +
                                      static_cast<std::size_t>(digit) * kDigitWidth) *
                                         4);
        }
    }
    return Image(10 * kDigitWidth, kDigitHeight, std::move(sheet));
}

class LabelSceneTest : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        // The same 400 by 240 is passed to the capture at the end of the test, so one design unit
        // is one pixel of the picture.
        useDesignSize(400, 240);
    }

    static Label* label(Scene* scene, const std::string& text, const char* font, float size,
                        float x, float y) {
        // The label is added to the scene before it is returned, so callers style it while it is
        // already a child.
        Label* made = Label::createWithSystemFont(text, font, size);
        made->setPosition(x, y);
        scene->addChild(made);
        return made;
    }
};

TEST_F(LabelSceneTest, EnglishAndChineseWithOutlinesWrappingAlignmentAndDigits) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({44, 35, 44, 255}));

    // One line each: outlined English and Chinese, and a tinted, half-transparent label.
    label(scene, "Spin", "PingFangSC-Medium", 36, 60, 210)->enableOutline({23, 115, 23, 255}, 2.0f);
    Label* chinese = label(scene, "恭喜发财", "PingFangSC-Semibold", 30, 190, 210);
    chinese->setTextColor({255, 215, 0, 255});
    chinese->enableOutline({0, 0, 0, 255}, 2.0f);
    Label* tinted = label(scene, "Thin 细体", "PingFangSC-Thin", 24, 330, 210);
    tinted->setColor({255, 120, 120});
    tinted->setOpacity(160);

    // Wrapped inside a width: English centred, Chinese left with an outline.
    LayerColor* englishBox = LayerColor::create({70, 60, 90, 255}, 170, 70);
    englishBox->setPosition(10, 100);
    scene->addChild(englishBox);
    Label* english =
        label(scene, "Collect free coins every two hours!", "PingFangSC-Regular", 18, 95, 165);
    // The width equals that of the box behind it. With the anchor at the top centre, x = 95 is the
    // middle of that box, 10 + 170 / 2, and further lines grow downward from y = 165.
    english->setDimensions(170, 0);
    english->setHorizontalAlignment(TextHAlignment::Center);
    english->setAnchorPoint({0.5f, 1.0f});
    Label* wrappedChinese =
        label(scene, "每天登录领取金币，邀请好友获得更多奖励！", "PingFangSC-Light", 16, 200, 170);
    wrappedChinese->setDimensions(150, 0);
    wrappedChinese->setAnchorPoint({0.0f, 1.0f});
    wrappedChinese->enableOutline({153, 25, 0, 255}, 1.0f);

    // A fixed box with the text at its bottom right.
    LayerColor* box = LayerColor::create({30, 80, 120, 255}, 120, 50);
    box->setPosition(10, 20);
    scene->addChild(box);
    // The 120 by 50 text area has the size, position and bottom-left anchor that lay it exactly
    // over the coloured box, so a wrong alignment shows against the box's edges.
    Label* corner = Label::createWithSystemFont("Bets 20", "PingFangSC-Regular", 20, {120, 50},
                                                TextHAlignment::Right, TextVAlignment::Bottom);
    corner->setAnchorPoint({0.0f, 0.0f});
    corner->setPosition(10, 20);
    scene->addChild(corner);

    // Digits from a character map.
    Texture2D* digits = Texture2D::create(paintDigitSheet());
    ASSERT_NE(digits, nullptr);
    // With '0' as the first cell, "2048" takes cells 2, 0, 4 and 8 of the sheet.
    CharMapLabel* count =
        CharMapLabel::createWithTexture("2048", digits, kDigitWidth, kDigitHeight, '0');
    ASSERT_NE(count, nullptr);
    count->setPosition(300, 45);
    count->setScale(1.5f);
    scene->addChild(count);

    harness().runScene(scene);
    const std::optional<Image> shot = Screenshot::captureScene(*scene, 400, 240);
    // Stops here when there is no picture, since the next line dereferences it.
    ASSERT_TRUE(shot);
    EXPECT_TRUE(GoldenImage::matches(*shot, "label_scene"));
}

}  // namespace
}  // namespace engine
