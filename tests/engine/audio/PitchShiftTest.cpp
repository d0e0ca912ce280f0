/*
 * Checks resampling of interleaved 16-bit samples, where the pitch is the step through the input
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/audio/PitchShift.h"

namespace engine {
namespace {

TEST(PitchShiftTest, PitchOneKeepsTheSamples) {
    const std::vector<std::int16_t> samples{0, 100, -200, 300, 32767, -32768};
    EXPECT_EQ(shiftPitch(samples, 1, 1.0f), samples);
}

TEST(PitchShiftTest, DoublePitchTakesEveryOtherFrameOfEachChannel) {
    // Stereo: left counts up, right counts down.
    const std::vector<std::int16_t> samples{0, 0, 10, -10, 20, -20, 30, -30};
    // Four stereo frames at step 2 leave frames 0 and 2, with left and right kept together.
    EXPECT_EQ(shiftPitch(samples, 2, 2.0f), (std::vector<std::int16_t>{0, 0, 20, -20}));
}

TEST(PitchShiftTest, HalfPitchDoublesTheLengthAndInterpolates) {
    const std::vector<std::int16_t> samples{0, 100, 200};
    // The output reads positions 0, 0.5, 1, 1.5, 2 and 2.5; the last lies past the end and repeats
    // the final sample.
    EXPECT_EQ(shiftPitch(samples, 1, 0.5f), (std::vector<std::int16_t>{0, 50, 100, 150, 200, 200}));
}

TEST(PitchShiftTest, EmptyInputGivesEmptyOutput) {
    EXPECT_TRUE(shiftPitch({}, 2, 1.5f).empty());
}

}  // namespace
}  // namespace engine
