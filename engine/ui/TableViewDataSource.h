#pragma once

#include <cstddef>

#include "engine/base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

// What a TableView shows: how many cells, their sizes and the cells themselves.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
    // The size of every cell, unless `tableCellSizeForIndex` tells them apart.
    virtual Size cellSizeForTable(TableView* /*table*/) { return {}; }
    virtual Size tableCellSizeForIndex(TableView* table, std::size_t /*idx*/) {
        return cellSizeForTable(table);
    }
    // The cell to show at `idx`: one from `TableView::dequeueCell`, refilled, or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) = 0;
};

}  // namespace engine
