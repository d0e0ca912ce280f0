#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

// Mono 44.1 kHz samples to a constant-bit-rate MP3 with LAME (no VBR header, so the bytes
// depend on the samples alone).
class Mp3Encoder {
public:
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples,
                                            int kilobitsPerSecond);
};

}  // namespace contentgen
