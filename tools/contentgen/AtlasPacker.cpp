#include "tools/contentgen/AtlasPacker.h"

#include <algorithm>

namespace contentgen {
namespace {

int nextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// The height that shelves of width `width` need, placing the frames; 0 when one is too wide.
int shelve(std::vector<PackedFrame>& frames, int width) {
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    for (PackedFrame& frame : frames) {
        const int cellWidth = frame.width + 2 * AtlasPacker::kPadding;
        const int cellHeight = frame.height + 2 * AtlasPacker::kPadding;
        if (cellWidth > width) {
            return 0;
        }
        if (x + cellWidth > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        frame.x = x + AtlasPacker::kPadding;
        frame.y = y + AtlasPacker::kPadding;
        x += cellWidth;
        shelfHeight = std::max(shelfHeight, cellHeight);
    }
    return y + shelfHeight;
}

}  // namespace

std::optional<PackedAtlas> AtlasPacker::pack(std::vector<PackedFrame> frames, int maxSide) {
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.height != b.height)
            return a.height > b.height;
        if (a.width != b.width)
            return a.width > b.width;
        return a.name < b.name;
    });
    std::optional<PackedAtlas> best;
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<PackedFrame> placed = frames;
        const int used = shelve(placed, width);
        if (used == 0 || nextPowerOfTwo(used) > maxSide) {
            continue;
        }
        const int height = nextPowerOfTwo(used);
        const long long area = static_cast<long long>(width) * height;
        const bool better = !best || area < static_cast<long long>(best->width) * best->height ||
                            (area == static_cast<long long>(best->width) * best->height &&
                             std::max(width, height) < std::max(best->width, best->height));
        if (better) {
            best = PackedAtlas{width, height, std::move(placed)};
        }
    }
    if (best) {
        std::sort(best->frames.begin(), best->frames.end(),
                  [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    }
    return best;
}

}  // namespace contentgen
