#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

// A ScrollView of cells side by side (horizontal) or stacked (vertical), asked of a data
// source. Only the cells in sight exist in the container; those that scroll out wait for
// reuse through `dequeueCell`. A vertical table fills from the top down (cell 0 at the top) or
// from the bottom up. A touch that ends on a cell without having dragged the table is a tap
// (`TableViewDelegate::tableCellTouched`).
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    using ScrollView::init;
    bool init(TableViewDataSource* dataSource, const Size& viewSize);

    // Not owned; must outlive the table (or be replaced first).
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again. The offset stays (clamped to the new bounds) unless
    // `resetOffset`, which shows the start: the first cell at the left, or at the top for a
    // top-down table. The first load always shows the start.
    void reloadData(bool resetOffset = false);
    // A cell put aside for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The cell in sight at `idx`, or null.
    TableViewCell* cellAtIndex(std::size_t idx) const;
    // Asks the data source for the cell at `idx` again, if it is in sight.
    void updateCellAtIndex(std::size_t idx);
    std::size_t getNumberOfCellsInUse() const { return cellsUsed_.size(); }
    std::size_t getNumberOfCellsFreed() const { return cellsFreed_.size(); }
    // Where cell `idx` lies in the container.
    Vec2 offsetFromIndex(std::size_t idx) const;

protected:
    void onContentOffsetChanged() override;
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchMoved(Touch& touch, EventTouch& event) override;
    void onTouchEnded(Touch& touch, EventTouch& event) override;
    void onTouchCancelled(Touch& touch, EventTouch& event) override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    std::size_t cellCount() const { return positions_.empty() ? 0 : positions_.size() - 1; }
    void computePositions();
    void updateContainerSize();
    Vec2 startOffset() const;
    // The part of the main axis in sight, measured from the first cell's edge.
    std::pair<float, float> visibleSpan() const;
    void layOutVisibleCells();
    void recycle(std::size_t usedIndex);
    void addCell(std::size_t idx);
    void placeCell(TableViewCell& cell, std::size_t idx) const;
    TableViewCell* cellAtWorldPoint(const Vec2& point) const;
    void unhighlightTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    // Edge of each cell along the main axis from the start; one more than the cells.
    std::vector<float> positions_;
    std::vector<RefPtr<TableViewCell>> cellsUsed_;  // ordered by index
    std::vector<RefPtr<TableViewCell>> cellsFreed_;
    RefPtr<TableViewCell> touchedCell_;
    bool loaded_ = false;
    bool laying_ = false;
};

}  // namespace engine
