/*
 * Turns the bytes of a PNG into a flat RGBA array that tests look up by coordinate. The reader
 * walks the chunks once, keeping the IHDR body and joining the IDAT bodies, then inflates the
 * joined data and strips the filter byte in front of each row. A failed check gives an empty
 * optional, so an image that was read holds width * height * 4 bytes, which the pixel lookup
 * relies on.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace server::testing {

// A PNG file read back by the tests: every chunk's CRC checked, the image data inflated. Reads
// the files the server writes (8-bit RGBA, no filtering) and refuses anything else.
struct PngFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Needs 0 <= x < width and 0 <= y < height. In an image 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }

    static std::optional<PngFile> read(std::string_view file) {
        constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
        if (!file.starts_with(kSignature)) {
            return std::nullopt;
        }
        std::size_t offset = kSignature.size();
        std::string header;
        std::string data;
        bool ended = false;
        while (!ended) {
            // Twelve bytes are the least a chunk takes: length, type and CRC, 4 each. A file that
            // stops before IEND is refused here.
            if (offset + 12 > file.size()) {
                return std::nullopt;
            }
            const std::uint32_t length = bigEndian(file, offset);
            if (offset + 12 + length > file.size()) {
                return std::nullopt;
            }
            const std::string_view type = file.substr(offset + 4, 4);
            const std::string_view body = file.substr(offset + 8, length);
            // The CRC covers the type and the body but not the length field, hence the start at
            // offset + 4 and length + 4 bytes.
            const uLong crc =
                crc32(0L, reinterpret_cast<const Bytef*>(file.data() + offset + 4), length + 4);
            if (crc != bigEndian(file, offset + 8 + length)) {
                return std::nullopt;
            }
            if (type == "IHDR") {
                header = body;
            } else if (type == "IDAT") {
                // Several IDAT chunks carry one zlib stream cut into pieces, so they are joined
                // before inflating.
                data += body;
            } else if (type == "IEND") {
                ended = true;
            }
            offset += 12 + length;
        }
        if (header.size() != 13 || header[8] != 8 || header[9] != 6) {
            return std::nullopt;
        }
        PngFile png;
        png.width = static_cast<int>(bigEndian(header, 0));
        png.height = static_cast<int>(bigEndian(header, 4));
        const std::size_t rowBytes = static_cast<std::size_t>(png.width) * 4;
        // Each row has one filter byte before its pixels: a 2 x 3 image inflates to (8 + 1) * 3 =
        // 27 bytes.
        std::string raw((rowBytes + 1) * static_cast<std::size_t>(png.height), '\0');
        uLongf rawSize = raw.size();
        if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK ||
            rawSize != raw.size()) {
            return std::nullopt;
        }
        for (int row = 0; row < png.height; ++row) {
            const std::size_t start = static_cast<std::size_t>(row) * (rowBytes + 1);
            if (raw[start] != 0) {
                return std::nullopt;
            }
            png.rgba.insert(png.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                            raw.begin() + static_cast<std::ptrdiff_t>(start + 1 + rowBytes));
        }
        return png;
    }

private:
    static std::uint32_t bigEndian(std::string_view bytes, std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < 4; ++index) {
            // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and
            // overwrite the higher bits.
            value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
        }
        return value;
    }
};

}  // namespace server::testing
