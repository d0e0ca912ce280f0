#pragma once

#include <array>
#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}  // namespace engine

// The ring of 24 boxes round a 7 x 7 square: box 0 is the fifth cell of the top row, the
// numbers run clockwise, box k faces box k + 12. Each box shows its item picture of the theme,
// or a lucky box, in a frame of the same sheet, so that the ring draws as one batch.
class BonusRing {
public:
    static constexpr int kBoxes = 24;
    static constexpr int kCells = 7;
    using Positions = std::array<engine::Vec2, kBoxes>;

    BonusRing() = delete;

    // The cell (column from the left, row from the top) of box `box`.
    static std::array<int, 2> cellOf(int box);
    // The box centres round `centre` with `step` points between neighbouring cells.
    static Positions positions(const engine::Vec2& centre, float step);
    // The content of box `box`: "1-l", "7-s", ... or "" for a lucky box.
    static std::string contentOf(int box);
    // The box frame of theme `gid`, in the theme's sheet with the items it frames.
    static std::string frameName(int gid);
    // Adds the 24 boxes with their pictures (all from the sheet of theme `gid`) to `parent` at
    // `positions`.
    static void build(engine::Node& parent, const Positions& positions, int gid);

private:
    static engine::Node* makeBox(int box, int gid);
};
