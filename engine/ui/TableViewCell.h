#pragma once

#include <cstddef>
#include <limits>

#include "engine/scene/Node.h"

namespace engine {

// One row (or column) of a TableView, reused for other indices once it scrolls out of sight.
class TableViewCell : public Node {
public:
    static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

    static TableViewCell* create();

    std::size_t getIdx() const { return idx_; }
    void setIdx(std::size_t idx) { idx_ = idx; }
    // Forgets the index when the cell is put aside for reuse.
    void reset() { idx_ = kNoIndex; }

private:
    std::size_t idx_ = kNoIndex;
};

}  // namespace engine
