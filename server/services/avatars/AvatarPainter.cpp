/*
 * Paints a portrait by supersampling: 16 points per pixel are tested against the disc, and those
 * inside it against the foreground, which is either dot-matrix glyphs or a silhouette. The two
 * counts give the pixel its colour and alpha, and the finished RGBA buffer goes to the PNG
 * encoder. paint() only turns the seed into a colour index first, so a caller that has the index
 * can use paintInColour() directly.
 */
#include "server/services/avatars/AvatarPainter.h"

#include <array>
#include <cstdint>
#include <vector>

#include "server/base/PngEncoder.h"

namespace server {
namespace {

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
// Pixels per glyph dot, and one empty dot column between two glyphs.
constexpr double kDot = 9.0;
constexpr double kCentre = AvatarPainter::kSize / 2.0;
constexpr double kRadius = AvatarPainter::kSize / 2.0;
// Samples per pixel along each axis; the edges are smoothed by the share of samples inside.
constexpr int kSamples = 4;
constexpr std::uint8_t kForeground = 255;

// Each row is a string of five characters, '#' for a lit dot, which onGlyphs() indexes by column.
struct Glyph {
    char character;
    std::array<const char*, kGlyphRows> rows;
};

// A 5 x 7 dot font of the characters initials are made of.
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
};

// Case-sensitive linear search; null for lower-case letters and anything else the font lacks. The
// pointer refers to the constant table, so it stays valid.
const Glyph* findGlyph(char character) {
    for (const Glyph& glyph : kFont) {
        if (glyph.character == character) {
            return &glyph;
        }
    }
    return nullptr;
}

bool insideCircle(double x, double y, double centreX, double centreY, double radius) {
    const double dx = x - centreX;
    const double dy = y - centreY;
    return dx * dx + dy * dy <= radius * radius;
}

// Averages white and background over the samples inside the disc. There must be at least one, as
// their number is the divisor. Adding half the divisor rounds to nearest: background 57 with 4 of
// 16 samples white gives (1020 + 684 + 8) / 16 = 107.
std::uint8_t blend(std::uint8_t background, int foregroundSamples, int insideSamples) {
    const int backgroundSamples = insideSamples - foregroundSamples;
    return static_cast<std::uint8_t>(
        (kForeground * foregroundSamples + background * backgroundSamples + insideSamples / 2) /
        insideSamples);
}

// Deep, saturated tones that white initials stand out on.
constexpr struct {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
} kPalette[] = {
    {0xE5, 0x39, 0x35}, {0xD8, 0x1B, 0x60}, {0x8E, 0x24, 0xAA}, {0x5E, 0x35, 0xB1},
    {0x39, 0x49, 0xAB}, {0x1E, 0x88, 0xE5}, {0x03, 0x9B, 0xE5}, {0x00, 0x89, 0x7B},
    {0x43, 0xA0, 0x47}, {0x7C, 0xB3, 0x42}, {0xF4, 0x51, 0x1E}, {0x6D, 0x4C, 0x41},
};

}  // namespace

std::string AvatarPainter::paint(std::string_view seed, std::string_view initials) {
    return paintInColour(colourIndexOf(seed), initials);
}

// Keeps order and repeats: "aB-7" becomes "B7". An empty result selects the silhouette.
std::string AvatarPainter::drawableInitials(std::string_view initials) {
    std::string glyphs;
    for (const char character : initials) {
        if (findGlyph(character) != nullptr) {
            glyphs += character;
        }
    }
    return glyphs;
}

// Filters the initials even if the caller already has, because onGlyphs() relies on every
// character having a glyph.
std::string AvatarPainter::paintInColour(int colourIndex, std::string_view initials) {
    const std::string glyphs = drawableInitials(initials);
    // The modulo brings the index into the palette's 12 entries: 13 picks entry 1.
    const auto& background = kPalette[static_cast<std::size_t>(colourIndex) % std::size(kPalette)];
    // Zero-filled, so pixels wholly outside the disc stay transparent when the loop skips them.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            int inside = 0;
            int foreground = 0;
            for (int sampleY = 0; sampleY < kSamples; ++sampleY) {
                for (int sampleX = 0; sampleX < kSamples; ++sampleX) {
                    // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625
                    // and 0.875.
                    const double x = column + (sampleX + 0.5) / kSamples;
                    const double y = row + (sampleY + 0.5) / kSamples;
                    if (!insideCircle(x, y, kCentre, kCentre, kRadius)) {
                        continue;
                    }
                    ++inside;
                    foreground += onForeground(x, y, glyphs) ? 1 : 0;
                }
            }
            if (inside == 0) {
                continue;
            }
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(row) * kSize + column) * 4];
            // Colour is averaged over the inside samples only and coverage goes into alpha alone,
            // so the rim fades out without darkening.
            pixel[0] = blend(background.red, foreground, inside);
            pixel[1] = blend(background.green, foreground, inside);
            pixel[2] = blend(background.blue, foreground, inside);
            // Coverage out of all 16 samples, rounded: 8 inside give (2040 + 8) / 16 = 128, and 16
            // give 255.
            pixel[3] = static_cast<std::uint8_t>((255 * inside + kSamples * kSamples / 2) /
                                                 (kSamples * kSamples));
        }
    }
    return PngEncoder::encodeRgba(kSize, kSize, rgba);
}

int AvatarPainter::colourIndexOf(std::string_view seed) {
    // FNV-1a: a fixed hash, so that the colour of a seed never changes between builds.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char character : seed) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would make the hash differ between platforms.
        hash ^= static_cast<unsigned char>(character);
        hash *= 1099511628211ull;
    }
    return static_cast<int>(hash % std::size(kPalette));
}

bool AvatarPainter::onForeground(double x, double y, std::string_view glyphs) {
    return glyphs.empty() ? onSilhouette(x, y) : onGlyphs(x, y, glyphs);
}

// Maps the point to a dot of the text block centred in the picture. Two glyphs span 11 dot
// columns, 99 pixels, so left is 26.5 and top is 44.5; x = 76 falls in dot column 5, the gap
// between them. Expects at least one glyph, each of them in the font.
bool AvatarPainter::onGlyphs(double x, double y, std::string_view glyphs) {
    const auto count = static_cast<double>(glyphs.size());
    const double width = (count * kGlyphColumns + (count - 1)) * kDot;
    const double left = kCentre - width / 2;
    const double top = kCentre - kGlyphRows * kDot / 2;
    const auto dotColumn = static_cast<int>((x - left) / kDot);
    const auto dotRow = static_cast<int>((y - top) / kDot);
    // The casts truncate toward zero, so a point just left of or above the block also gets dot 0;
    // comparing the coordinates themselves rules it out.
    if (x < left || y < top || dotRow >= kGlyphRows) {
        return false;
    }
    // Each glyph takes its five dot columns and one empty column after it.
    const auto glyphIndex = static_cast<std::size_t>(dotColumn / (kGlyphColumns + 1));
    const int columnInGlyph = dotColumn % (kGlyphColumns + 1);
    // The index check is also the right-hand bound of the text: with two glyphs, dot column 12
    // gives index 2.
    if (glyphIndex >= glyphs.size() || columnInGlyph >= kGlyphColumns) {
        return false;
    }
    const Glyph* glyph = findGlyph(glyphs[glyphIndex]);
    return glyph->rows[static_cast<std::size_t>(dotRow)][columnInGlyph] == '#';
}

// In pixels, the head is centred at y = 57.76 with radius 25.84 and ends at 83.6; the shoulders
// begin at 94.24, which leaves a strip of background between them.
bool AvatarPainter::onSilhouette(double x, double y) {
    // A head and the shoulders below it, cut off by the disc's edge.
    return insideCircle(x, y, kCentre, kSize * 0.38, kSize * 0.17) ||
           (y >= kSize * 0.62 && insideCircle(x, y, kCentre, kSize * 0.98, kSize * 0.36));
}

}  // namespace server
