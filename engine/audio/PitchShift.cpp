/*
 * Changes pitch by resampling: each output frame reads the input at its own index times the pitch,
 * blending the two nearest frames channel by channel.
 */
#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"

namespace engine {

std::vector<std::int16_t> shiftPitch(std::span<const std::int16_t> samples, int channels,
                                     float pitch) {
    ENGINE_ASSERT(channels > 0 && pitch > 0.0f);
    const auto channelCount = static_cast<std::size_t>(channels);
    const std::size_t inputFrames = samples.size() / channelCount;
    // Rounding down keeps every read position inside the input: 5 frames at pitch 2 give 2 output
    // frames, read at 0 and 2.
    const auto outputFrames = static_cast<std::size_t>(static_cast<double>(inputFrames) / pitch);
    std::vector<std::int16_t> output(outputFrames * channelCount);
    for (std::size_t frame = 0; frame < outputFrames; ++frame) {
        const double position = static_cast<double>(frame) * pitch;
        const auto first = static_cast<std::size_t>(position);
        // The last frame has no successor and is blended with itself. Empty input never gets here,
        // as it yields no output frames.
        const std::size_t second = std::min(first + 1, inputFrames - 1);
        const double fraction = position - static_cast<double>(first);
        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            const double a = samples[first * channelCount + channel];
            const double b = samples[second * channelCount + channel];
            output[frame * channelCount + channel] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * fraction));
        }
    }
    return output;
}

}  // namespace engine
