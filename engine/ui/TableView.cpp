/*
 * Keeps cell nodes only for the part of the scrolled content in sight. `reloadData` builds
 * `positions_`, the running sum of cell sizes, which both the layout and the hit test search by
 * bisection. Once loaded, each offset change reaches `layOutVisibleCells` through the base class
 * hook; it recycles cells that left the span and asks the data source for those that entered. New
 * counts or sizes take effect only with another `reloadData`. Dragging is left to the base class,
 * while the table tracks the pressed cell for highlights and taps.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/event/Touch.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createAutoreleased<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::init(viewSize, nullptr)) {
        return false;
    }
    dataSource_ = dataSource;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Held twice because the base class reports scrolling through its own pointer, whose type
    // lacks the cell callbacks.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) {
        return;
    }
    fillOrder_ = order;
    // The order changes where every cell lies, so cells already placed must be laid out anew.
    // Before the first load there are none.
    if (loaded_) {
        reloadData(true);
    }
}

void TableView::reloadData(bool resetOffset) {
    // Taking cells from the back keeps the remaining indices valid.
    while (!cellsUsed_.empty()) {
        recycle(cellsUsed_.size() - 1);
    }
    computePositions();
    updateContainerSize();
    const Vec2 offset = !loaded_ || resetOffset ? startOffset() : clampedOffset(getContentOffset());
    // Set before the offset changes, since the hook ignores changes until the table is loaded.
    loaded_ = true;
    setContentOffset(offset, false);
    // Needed when the offset stayed the same, because the hook is not called then. Otherwise the
    // cells are already in place and are kept.
    layOutVisibleCells();
}

void TableView::computePositions() {
    // Sizes 40, 60 and 50 give the edges 0, 40, 100 and 150. Without a data source only the 0
    // remains, which means no cells.
    positions_.assign(1, 0.0f);
    const std::size_t count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    for (std::size_t idx = 0; idx < count; ++idx) {
        const Size size = dataSource_->tableCellSizeForIndex(this, idx);
        positions_.push_back(positions_.back() + (isHorizontal() ? size.width : size.height));
    }
}

void TableView::updateContainerSize() {
    const Size& view = getViewSize();
    const float total = positions_.back();
    setContainerSize(isHorizontal() ? Size{total, view.height} : Size{view.width, total});
}

Vec2 TableView::startOffset() const {
    if (!isHorizontal() && fillOrder_ == VerticalFillOrder::TopDown) {
        // A top-down table starts with its upper end in sight: a total of 150 in a view of 100
        // gives -50.
        return {0.0f, minContainerOffset().y};
    }
    return {0.0f, 0.0f};
}

Vec2 TableView::offsetFromIndex(std::size_t idx) const {
    if (idx >= cellCount()) {
        return {};
    }
    if (isHorizontal()) {
        return {positions_[idx], 0.0f};
    }
    if (fillOrder_ == VerticalFillOrder::BottomUp) {
        return {0.0f, positions_[idx]};
    }
    // Positions count from the bottom, so a top-down cell sits at the total less its far edge.
    // With edges 0, 40, 100 and 150, cell 0 lies at 110 and cell 2 at 0.
    return {0.0f, positions_.back() - positions_[idx + 1]};
}

std::pair<float, float> TableView::visibleSpan() const {
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    if (isHorizontal()) {
        return {-offset.x, -offset.x + view.width};
    }
    if (fillOrder_ == VerticalFillOrder::BottomUp) {
        return {-offset.y, -offset.y + view.height};
    }
    const float total = positions_.back();
    // The span is mirrored to count from the top: a total of 150, a view of 100 and an offset of
    // -50 give 0 to 100.
    return {total - (-offset.y + view.height), total + offset.y};
}

void TableView::onContentOffsetChanged() {
    if (loaded_) {
        layOutVisibleCells();
    }
}

void TableView::layOutVisibleCells() {
    // The delegate and the data source are called during the layout and may move the content. The
    // flag stops a nested layout from changing `cellsUsed_` while it is being walked.
    if (laying_) {
        return;
    }
    laying_ = true;
    const std::size_t count = cellCount();
    const auto [from, to] = visibleSpan();
    // False too when the content has been pulled completely out of the window.
    const bool anyVisible = count > 0 && to > 0.0f && from < positions_.back();
    std::size_t first = 0;
    std::size_t last = 0;
    if (anyVisible) {
        // The two searches leave out cells that merely touch the span: with edges 0, 40, 100 and
        // 150, a span of 40 to 100 gives cell 1 alone. The limits below cover spans that reach
        // past either end during a bounce.
        const auto firstEdge = std::upper_bound(positions_.begin(), positions_.end(), from);
        const auto lastEdge = std::lower_bound(positions_.begin(), positions_.end(), to);
        first = static_cast<std::size_t>(
            std::max<std::ptrdiff_t>(firstEdge - positions_.begin() - 1, 0));
        last = std::min(static_cast<std::size_t>(
                            std::max<std::ptrdiff_t>(lastEdge - positions_.begin() - 1, 0)),
                        count - 1);
    }
    // Walks backwards because `recycle` erases the entry, which shifts those after it.
    for (std::size_t used = cellsUsed_.size(); used-- > 0;) {
        const std::size_t idx = cellsUsed_[used]->getIdx();
        if (!anyVisible || idx < first || idx > last) {
            recycle(used);
        }
    }
    if (anyVisible) {
        for (std::size_t idx = first; idx <= last; ++idx) {
            if (!cellAtIndex(idx)) {
                addCell(idx);
            }
        }
    }
    laying_ = false;
}

void TableView::recycle(std::size_t usedIndex) {
    // This reference keeps the cell alive after it leaves the list and the container.
    const RefPtr<TableViewCell> cell = cellsUsed_[usedIndex];
    cellsUsed_.erase(cellsUsed_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    if (tableDelegate_) {
        // Called before `reset`, so the delegate can still read the cell's index.
        tableDelegate_->tableCellWillRecycle(this, cell.get());
    }
    cell->reset();
    if (cell->getParent() == getContainer()) {
        getContainer()->removeChild(cell.get(), true);
    }
    cellsFreed_.push_back(cell);
}

void TableView::addCell(std::size_t idx) {
    TableViewCell* cell = dataSource_ ? dataSource_->tableCellAtIndex(this, idx) : nullptr;
    // Without a cell the place stays empty, and the next layout asks for it again.
    if (!cell) {
        return;
    }
    cell->setIdx(idx);
    placeCell(*cell, idx);
    if (cell->getParent() != getContainer()) {
        // A cell still held by another parent must leave it before it can join the container.
        if (cell->getParent()) {
            cell->removeFromParentAndCleanup(false);
        }
        getContainer()->addChild(cell);
    }
    // Inserting before the first higher index keeps the list sorted: 2 goes in front of 3 and 4.
    const auto place =
        std::find_if(cellsUsed_.begin(), cellsUsed_.end(),
                     [idx](const RefPtr<TableViewCell>& used) { return used->getIdx() > idx; });
    cellsUsed_.insert(place, cell);
}

void TableView::placeCell(TableViewCell& cell, std::size_t idx) const {
    cell.setAnchorPoint({0.0f, 0.0f});
    cell.setPosition(offsetFromIndex(idx));
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) {
        return nullptr;
    }
    TableViewCell* cell = cellsFreed_.front().get();
    // Erasing the entry drops the list's reference. The autoreleased one keeps the cell alive
    // until the data source has returned it and `addCell` has stored it.
    cell->retain();
    cell->autorelease();
    cellsFreed_.erase(cellsFreed_.begin());
    return cell;
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const {
    const auto found =
        std::find_if(cellsUsed_.begin(), cellsUsed_.end(),
                     [idx](const RefPtr<TableViewCell>& cell) { return cell->getIdx() == idx; });
    return found == cellsUsed_.end() ? nullptr : found->get();
}

void TableView::updateCellAtIndex(std::size_t idx) {
    for (std::size_t used = 0; used < cellsUsed_.size(); ++used) {
        if (cellsUsed_[used]->getIdx() == idx) {
            // The old cell joins the reuse list first, so the data source may get the same one
            // back from `dequeueCell`. The loop must end here, as both calls change the list it
            // walks.
            recycle(used);
            addCell(idx);
            return;
        }
    }
}

TableViewCell* TableView::cellAtWorldPoint(const Vec2& point) const {
    if (!isInView(point) || cellCount() == 0) {
        return nullptr;
    }
    const Vec2 local = getContainer()->convertToNodeSpace(point);
    float along = local.x;
    if (!isHorizontal()) {
        // Converts to the distance from the first cell's edge; in a top-down table with a total of
        // 150, a local y of 120 becomes 30.
        along = fillOrder_ == VerticalFillOrder::BottomUp ? local.y : positions_.back() - local.y;
    }
    if (along < 0.0f || along >= positions_.back()) {
        return nullptr;
    }
    // A point exactly on an edge belongs to the cell that starts there. The check above ensures
    // that the search finds neither the first edge nor the end.
    const auto edge = std::upper_bound(positions_.begin(), positions_.end(), along);
    return cellAtIndex(static_cast<std::size_t>(edge - positions_.begin() - 1));
}

void TableView::unhighlightTouchedCell() {
    // The field is emptied before the delegate is called, so a nested call cannot report the same
    // cell twice.
    const RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell.get());
    }
}

bool TableView::onTouchBegan(Touch& touch, EventTouch& event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    touchedCell_ = cellAtWorldPoint(touch.getLocation());
    if (touchedCell_ && tableDelegate_) {
        tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    }
    return true;
}

void TableView::onTouchMoved(Touch& touch, EventTouch& event) {
    ScrollView::onTouchMoved(touch, event);
    // Asked after the base class has handled the move, since that is where the drag threshold is
    // tested.
    if (touchedCell_ && isTouchMoved()) {
        unhighlightTouchedCell();
    }
}

void TableView::onTouchEnded(Touch& touch, EventTouch& event) {
    const RefPtr<TableView> keepAlive = this;  // the delegate may remove the table
    // `unhighlightTouchedCell` clears the field, so the cell and the tap decision are taken
    // beforehand.
    const RefPtr<TableViewCell> cell = touchedCell_;
    const bool tapped = cell && !isTouchMoved() && isInView(touch.getLocation());
    unhighlightTouchedCell();
    if (tapped && tableDelegate_) {
        tableDelegate_->tableCellTouched(this, cell.get());
    }
    // If the delegate removed the table, `onExit` has already forgotten the touch, and the base
    // class then ignores this call instead of starting a motion.
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch& touch, EventTouch& event) {
    unhighlightTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
