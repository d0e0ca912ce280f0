#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace server {

// Writes 8-bit RGBA pictures as PNG files (signature, IHDR, one zlib-compressed IDAT, IEND),
// for the pictures the server draws itself.
class PngEncoder {
public:
    // `rgba` holds width x height pixels, four bytes each, rows from the top. The file bytes, or
    // "" when the sizes do not match the pixels or compression fails.
    static std::string encodeRgba(int width, int height, std::span<const std::uint8_t> rgba);

private:
    static void appendChunk(std::string& file, const char (&type)[5], std::string_view data);
    static void appendBigEndian(std::string& bytes, std::uint32_t value);
};

}  // namespace server
