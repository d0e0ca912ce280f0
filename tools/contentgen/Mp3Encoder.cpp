/*
 * Encodes samples with LAME in chunks, then flushes what the encoder still holds. An empty result
 * reports that the setup or the encoding of a chunk failed. The LAME handle is closed on every way
 * out.
 */
#include "tools/contentgen/Mp3Encoder.h"

#include <lame/lame.h>

#include "tools/contentgen/Synthesizer.h"

namespace contentgen {

std::vector<std::uint8_t> Mp3Encoder::encode(const std::vector<float>& samples,
                                             int kilobitsPerSecond) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, Synthesizer::kSampleRate);
    lame_set_out_samplerate(lame, Synthesizer::kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kilobitsPerSecond);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    std::vector<std::uint8_t> bytes;
    // Applies the settings above, so it has to come after them and before the first encode call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return bytes;
    }
    constexpr int kChunk = 8192;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes, here 17440. The
    // flush shares this buffer.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * kChunk + 7200));
    for (std::size_t offset = 0; offset < samples.size(); offset += kChunk) {
        const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - offset));
        // The one channel is passed as both left and right.
        const int written =
            lame_encode_buffer_ieee_float(lame, samples.data() + offset, samples.data() + offset,
                                          count, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            return {};
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed > 0) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + flushed);
    }
    lame_close(lame);
    return bytes;
}

}  // namespace contentgen
