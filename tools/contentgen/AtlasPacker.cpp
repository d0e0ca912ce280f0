/*
 * Packs frames by trying each power-of-two width up to the limit and keeping the best result. The
 * frames are sorted once, tallest first. Each width then gets its own copy, which place() fills
 * with positions while it measures the height needed. The winning copy is returned in name order,
 * or nullopt when no width works.
 */
#include "tools/contentgen/AtlasPacker.h"

#include <algorithm>

namespace contentgen {
namespace {

// 65 gives 128, 64 stays 64, and values of 1 or less give 1.
int nextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// An unoccupied rectangle of the atlas. The areas in the list do not overlap, because a used one
// is removed and replaced by separate parts.
struct FreeArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The height that a column of width `width` needs, placing the frames (tallest first) each in
// the highest free area it fits, whose rest splits into the room beside the frame and the room
// below it (so lower frames fill what a tall one leaves beside and under its neighbours); 0 when
// one is too wide.
int place(std::vector<PackedFrame>& frames, int width) {
    constexpr int kUnbounded = 1 << 30;
    // The lowest area keeps the full width, so a frame that passes the width check finds a place
    // and `best` is set after the search.
    std::vector<FreeArea> free{{0, 0, width, kUnbounded}};
    int used = 0;
    for (PackedFrame& frame : frames) {
        const int cellWidth = frame.width + 2 * AtlasPacker::kPadding;
        const int cellHeight = frame.height + 2 * AtlasPacker::kPadding;
        if (cellWidth > width) {
            return 0;
        }
        auto best = free.end();
        for (auto area = free.begin(); area != free.end(); ++area) {
            const bool fits = area->width >= cellWidth && area->height >= cellHeight;
            if (fits && (best == free.end() || area->y < best->y ||
                         (area->y == best->y && area->x < best->x))) {
                best = area;
            }
        }
        // Copied first, because erase makes the iterator invalid.
        const FreeArea chosen = *best;
        free.erase(best);
        if (chosen.width > cellWidth) {
            // A 64 by 40 cell in an area 100 wide leaves 36 by 40 beside it, and the full 100
            // below it.
            free.push_back({chosen.x + cellWidth, chosen.y, chosen.width - cellWidth, cellHeight});
        }
        if (chosen.height > cellHeight) {
            free.push_back(
                {chosen.x, chosen.y + cellHeight, chosen.width, chosen.height - cellHeight});
        }
        frame.x = chosen.x + AtlasPacker::kPadding;
        frame.y = chosen.y + AtlasPacker::kPadding;
        // A later frame may fill a gap higher up, so the height must not shrink to that frame's
        // lower edge.
        used = std::max(used, chosen.y + cellHeight);
    }
    return used;
}

}  // namespace

std::optional<PackedAtlas> AtlasPacker::pack(std::vector<PackedFrame> frames, int maxSide) {
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.height != b.height)
            return a.height > b.height;
        if (a.width != b.width)
            return a.width > b.width;
        // The name settles ties, so frames with distinct names are packed the same way whatever
        // order they arrive in.
        return a.name < b.name;
    });
    std::optional<PackedAtlas> best;
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<PackedFrame> placed = frames;
        const int used = place(placed, width);
        // Zero means that a frame is too wide or that there are no frames, so an empty list ends
        // in nullopt.
        if (used == 0 || nextPowerOfTwo(used) > maxSide) {
            continue;
        }
        const int height = nextPowerOfTwo(used);
        const long long area = static_cast<long long>(width) * height;
        // Equal areas are decided by the shorter long side: 128 by 128 beats 64 by 256. If that is
        // equal too, the narrower atlas stays, as it was tried first.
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
