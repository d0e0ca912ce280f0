/*
 * Builds a complete PNG in memory from raw pixels. The rows are copied with a filter byte before
 * each, compressed in one go, and wrapped together with the header and end marker in chunks that
 * carry their own length and checksum.
 */
#include "server/base/PngEncoder.h"

#include <string_view>

#include <zlib.h>

namespace server {
namespace {

// The view's length stops at the first NUL; the signature has none, so its eight bytes are all
// kept.
constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kNoFilter = 0;

}  // namespace

std::string PngEncoder::encodeRgba(int width, int height, std::span<const std::uint8_t> rgba) {
    // Signs are checked before the casts, which would turn a negative size into a huge one;
    // widening before multiplying avoids int overflow.
    if (width <= 0 || height <= 0 ||
        rgba.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel) {
        return {};
    }
    // Every row starts with its filter type; "none" keeps the writer simple and deflate does
    // well on the flat colours drawn here.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    std::string raw;
    // A 2 x 2 picture has rows of 8 bytes, 9 with the filter byte, so 18 in all.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        raw += static_cast<char>(kNoFilter);
        const auto* begin = rgba.data() + static_cast<std::size_t>(row) * rowBytes;
        raw.append(reinterpret_cast<const char*>(begin), rowBytes);
    }
    // compressBound gives the worst-case size; compress2 takes it as the capacity and overwrites
    // it with the length used, to which the buffer is then cut.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    compressed.resize(compressedSize);

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(kBitDepth);
    header += static_cast<char>(kColourTypeRgba);
    header.append(3, '\0');  // deflate compression, adaptive filtering, no interlace

    std::string file(kSignature);
    // The format requires IHDR first and IEND last.
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", compressed);
    appendChunk(file, "IEND", {});
    return file;
}

// The array reference admits only four-letter literals: four characters and the terminator, which
// is not written.
void PngEncoder::appendChunk(std::string& file, const char (&type)[5], std::string_view data) {
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    // Kept as an offset because the appends may move the string's buffer.
    const std::size_t typeOffset = file.size();
    file.append(type, 4);
    file.append(data);
    // The CRC covers the type and the data, not the length.
    const auto* covered = reinterpret_cast<const Bytef*>(file.data() + typeOffset);
    const uLong crc = crc32(0L, covered, static_cast<uInt>(file.size() - typeOffset));
    appendBigEndian(file, static_cast<std::uint32_t>(crc));
}

void PngEncoder::appendBigEndian(std::string& bytes, std::uint32_t value) {
    // Highest byte first: 258 is written as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFu);
    }
}

}  // namespace server
