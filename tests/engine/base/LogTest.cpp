/*
 * Checks level filtering and the wording of missing-resource warnings by reading back what a
 * scoped capture collected.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

TEST(LogTest, CaptureSeesLinesAtOrAboveTheLevelAndRestoresTheSinkAfterwards) {
    {
        testing::LogCapture capture;
        Log::setMinimumLevel(LogLevel::Warning);
        Log::info("net", "dropped");
        Log::error("net", "kept");
        // ASSERT stops the test here on a wrong count, so the indexing below stays in range.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(capture.lines()[0].category, "net");
        EXPECT_EQ(capture.lines()[0].message, "kept");
    }
    // Warning was set inside the block; leaving it brings the level back to Info.
    EXPECT_EQ(Log::minimumLevel(), LogLevel::Info);
}

TEST(LogTest, MissingResourcesAreWarningsInTheirOwnCategoryNamingKindAndName) {
    testing::LogCapture capture;
    Log::missing(MissingResource::SpriteFrame, "window-bg.png");
    Log::missing(MissingResource::NodePath, "Root/Spin");
    Log::warning("render", "not a missing line");
    // The ordinary "render" warning has the same level but is left out, because missing() selects
    // by category.
    EXPECT_EQ(capture.missing(),
              (std::vector<std::string>{"sprite frame: window-bg.png", "node path: Root/Spin"}));
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
