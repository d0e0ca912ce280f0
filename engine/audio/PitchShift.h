#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Interleaved 16-bit frames played back `pitch` times as fast (linear interpolation): pitch 2
// sounds an octave higher and lasts half as long, as a tape played faster.
std::vector<std::int16_t> shiftPitch(std::span<const std::int16_t> samples, int channels,
                                     float pitch);

}  // namespace engine
