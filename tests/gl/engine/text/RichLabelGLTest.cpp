#include <optional>

#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/text/RichLabel.h"
#include "tests/gl/GLFixture.h"

namespace engine {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 240;

// Drawn through OpenGL, a wrapped rich label covers the rows its measured size says, with its
// coloured span in gold and the rest in white.
class RichLabelGLTest : public GLFixture {};

TEST_F(RichLabelGLTest, DrawsItsLinesInsideItsMeasuredSizeWithTheSpanInItsColour) {
    useDesignSize(kWidth, kHeight);
    RefPtr<Scene> scene = Scene::create();
    RichLabel* label = RichLabel::create(
        "[color=#FFD700]WILD[/color] stands in for every symbol except SCATTER and BONUS.",
        "PingFangSC-Light", 30.0f, 300.0f);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0.0f, 1.0f});
    label->setPosition(0.0f, static_cast<float>(kHeight));
    scene->addChild(label);
    ASSERT_GE(label->getLineCount(), 2);
    const int labelHeight = static_cast<int>(label->getContentSize().height);

    const std::optional<Image> image = Screenshot::captureScene(*scene, kWidth, kHeight);
    ASSERT_TRUE(image.has_value());
    int lowestInk = -1;
    bool gold = false;
    bool white = false;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color4B pixel = pixelAt(*image, x, y);
            if (pixel.r < 200) {
                continue;
            }
            lowestInk = y;
            gold = gold || (pixel.g > 190 && pixel.g < 235 && pixel.b < 40);
            white = white || (pixel.g > 240 && pixel.b > 240);
            EXPECT_LT(x, 300) << "ink beyond the label's width";
        }
    }
    EXPECT_TRUE(gold);
    EXPECT_TRUE(white);
    // The screenshot's first row is the top of the scene.
    EXPECT_GT(lowestInk, labelHeight / 2);
    EXPECT_LT(lowestInk, labelHeight);
}

}  // namespace
}  // namespace engine
