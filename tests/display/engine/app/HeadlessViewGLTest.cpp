/*
 * Runs an application without a window on off-screen OpenGL and checks the colour of a screenshot
 * it takes of its own scene. The scheduled callback stores the image and quits, and the test reads
 * it after the run has returned.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Takes a screenshot of its first scene on its second frame, as the headless demo does.
class ScreenshotApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // A short frame interval keeps the run brief.
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({200, 40, 60, 255}));
        scene->schedule(
            [this, scene](float) {
                if (++frames == 2) {
                    // Must be taken before quit(), while the scene and its GL context are still
                    // there.
                    shot = Screenshot::captureScene(*scene, 64, 36);
                    quit();
                }
            },
            "shoot");
        director->runWithScene(scene);
        return true;
    }

    int frames = 0;
    std::optional<Image> shot;
};

TEST(HeadlessViewGLTest, AHeadlessRunOnOffscreenGLTakesScreenshots) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ScreenshotApplication application;
    ASSERT_EQ(application.runHeadless({1280.0f, 720.0f}, HeadlessView::Rendering::OffscreenGL), 0);
    ASSERT_TRUE(application.shot.has_value());
    const std::vector<std::uint8_t>& pixels = application.shot->getPixels();
    // Row 18, column 32 of the 64 by 36 image, four bytes per pixel: (1152 + 32) * 4 = 4736. The
    // tolerance of 2 allows for rounding.
    const std::size_t centre = (18u * 64u + 32u) * 4u;
    EXPECT_NEAR(pixels[centre], 200, 2);
    EXPECT_NEAR(pixels[centre + 1], 40, 2);
    EXPECT_NEAR(pixels[centre + 2], 60, 2);
}

}  // namespace
}  // namespace engine
