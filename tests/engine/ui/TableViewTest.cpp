/*
 * Checks how a table lays out, reuses and scrolls its cells, and how it tells a tap from a drag.
 * The fixture is both data source and delegate: the table asks it for the count, the size and the
 * cells, and reports touched cells back to it. Recorded requests, creations and touches show what
 * the table did after a drag, a new offset or a reload. Offsets run from zero at the start to
 * negative values as a horizontal table scrolls on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TableView.h"

namespace engine {
namespace {

// A table of `count` cells of `cellSize` that logs what it is asked and what it hears.
class TableFixture : public ::testing::Test, public TableViewDataSource, public TableViewDelegate {
protected:
    TableFixture() { scene_ = harness_.runScene(Scene::create()); }

    // Direction and fill order are set before reloadData() lays out the cells. A test that needs
    // another count or cell size must change count_ or cellSize_ before this call.
    TableView* makeTable(
        const Size& viewSize, ScrollView::Direction direction,
        TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown) {
        table_ = TableView::create(this, viewSize);
        table_->setDirection(direction);
        table_->setVerticalFillOrder(order);
        table_->setDelegate(this);
        // The table starts 100 above the scene's bottom edge, so a touch at scene y = 340 is at y
        // = 240 within the view.
        table_->setPosition(0.0f, 100.0f);
        scene_->addChild(table_);
        table_->reloadData();
        return table_;
    }

    std::size_t numberOfCellsInTableView(TableView* /*table*/) override { return count_; }
    Size cellSizeForTable(TableView* /*table*/) override { return cellSize_; }
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) override {
        asked_.push_back(idx);
        // A cell is created when there is none to reuse, so created_ shows how well reuse works.
        // The index is not set here, although tableCellTouched() reads it from the cell: the table
        // assigns it.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created_;
        }
        return cell;
    }
    void tableCellTouched(TableView* /*table*/, TableViewCell* cell) override {
        touched_.push_back(cell->getIdx());
    }

    // Asks the table for each index up to count_ and keeps those that have a cell now, so the
    // result is in index order. If count_ has changed, the table must be reloaded first.
    std::vector<std::size_t> cellsInUse() const {
        std::vector<std::size_t> used;
        for (std::size_t idx = 0; idx < count_; ++idx) {
            if (table_->cellAtIndex(idx)) {
                used.push_back(idx);
            }
        }
        return used;
    }

    testing::Harness harness_;
    Scene* scene_ = nullptr;
    TableView* table_ = nullptr;
    std::size_t count_ = 6;
    Size cellSize_{380.0f, 500.0f};
    std::vector<std::size_t> asked_;
    std::vector<std::size_t> touched_;
    int created_ = 0;
};

using TableViewTest = TableFixture;

TEST_F(TableViewTest, MakesOnlyTheVisibleCellsAndReusesThoseScrolledAway) {
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    // The view is 1366 wide and a cell 380, so three cells fit and a fourth is partly visible
    // (1366 / 380 is about 3.6).
    EXPECT_EQ(cellsInUse(), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(created_, 4);
    EXPECT_EQ(table_->getContainerSize(), (Size{6 * 380, 500}));
    // The far end is view width minus content width: 1366 - 2280 = -914.
    EXPECT_EQ(table_->minContainerOffset(), (Vec2{1366 - 6 * 380, 0}));

    table_->setContentOffset(table_->minContainerOffset());
    // At offset -914 the view shows content x 914 to 2280. Cell 2 spans 760 to 1140 and is still
    // partly visible, so cells 2 to 5 are in use.
    EXPECT_EQ(cellsInUse(), (std::vector<std::size_t>{2, 3, 4, 5}));
    EXPECT_EQ(created_, 4);  // cells 4 and 5 are the cells 0 and 1 had
    // Two cells were scrolled away and both were taken again, so none is left waiting.
    EXPECT_EQ(table_->getNumberOfCellsFreed(), 0u);
    EXPECT_EQ(table_->cellAtIndex(5)->getPosition(), (Vec2{5 * 380, 0}));
    table_->setContentOffset({0, 0});
    EXPECT_EQ(cellsInUse(), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(created_, 4);
}

TEST_F(TableViewTest, ATapCountsOnlyWhenTheTouchDidNotDragTheTable) {
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    // Cell 1 spans x 380 to 760 and the table y 100 to 600, so this point stays on it for the
    // small moves below.
    const Vec2 onCell1{500, 300};
    harness_.tap(onCell1);
    EXPECT_EQ(touched_, (std::vector<std::size_t>{1}));

    // The wobble ends 5 units from its start (4 across, 3 down or up), and still counts as a
    // second tap.
    harness_.drag(onCell1, onCell1 + Vec2{-4, 3}, 2);  // a wobble within the threshold
    EXPECT_EQ(touched_, (std::vector<std::size_t>{1, 1}));
    EXPECT_FALSE(table_->isTouchMoved());

    harness_.drag(onCell1, onCell1 + Vec2{-20, 0}, 4);
    EXPECT_EQ(touched_, (std::vector<std::size_t>{1, 1}));
    // The flag outlives the release. Code that handles the end of the same touch relies on this to
    // learn that it was a drag.
    EXPECT_TRUE(table_->isTouchMoved());
    EXPECT_LT(table_->getContentOffset().x, 0.0f);
}

TEST_F(TableViewTest, ListenerOnACellChildAsksTheTableWhetherItWasDragged) {
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    Node* picture = Node::create();
    // As large as the cell, so touches on cell 1 also hit the picture and reach its listener.
    picture->setContentSize({380, 500});
    table_->cellAtIndex(1)->addChild(picture);
    std::vector<bool> opened;
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, without which the ended callback would not be called. As
    // the touch is not swallowed, the table can still follow it and scroll.
    listener->setOnTouchBegan([](Touch&, EventTouch&) { return true; });  // not swallowing
    listener->setOnTouchEnded(
        [&](Touch&, EventTouch&) { opened.push_back(!table_->isTouchMoved()); });
    harness_.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                    picture);

    harness_.tap(Vec2{500, 300});
    harness_.drag({500, 300}, {450, 300}, 5);
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

TEST_F(TableViewTest, DragsPastEitherEndBounceBackToTheBounds) {
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    harness_.drag({300, 300}, {700, 300}, 8);  // pull the start away from the left edge
    EXPECT_GT(table_->getContentOffset().x, 0.0f);
    // The release leaves the content beyond its start, and one second is enough for it to slide
    // back.
    harness_.advance(1.0);
    EXPECT_EQ(table_->getContentOffset(), table_->maxContainerOffset());

    // The finger travels 1100 to the left while the content can move by 914, so the end is overrun
    // and the table must come to rest exactly on the bound.
    harness_.drag({1200, 300}, {100, 300}, 4);  // a fling towards the end
    harness_.advance(3.0);
    EXPECT_FALSE(table_->isScrolling());
    EXPECT_EQ(table_->getContentOffset(), table_->minContainerOffset());
    // Each axis is clamped separately. Cells and view are both 500 high, which leaves no vertical
    // range, so 40 and -40 both become 0 while x goes to the nearer bound.
    EXPECT_EQ(table_->clampedOffset({-5000, 40}), table_->minContainerOffset());
    EXPECT_EQ(table_->clampedOffset({300, -40}), table_->maxContainerOffset());
}

TEST_F(TableViewTest, FlingKeepsScrollingAfterTheRelease) {
    // Thirty cells are 11400 wide, which puts the far end at -10034. The fling can run out there
    // without being stopped by a bound.
    count_ = 30;
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    harness_.drag({1000, 300}, {700, 300}, 3);
    // Read after the finger has lifted, so the further 100 units checked below come from the fling
    // alone.
    const float released = table_->getContentOffset().x;
    EXPECT_TRUE(table_->isScrolling());
    harness_.advance(0.5);
    EXPECT_LT(table_->getContentOffset().x, released - 100.0f);
    harness_.advance(5.0);
    EXPECT_FALSE(table_->isScrolling());
}

TEST_F(TableViewTest, VerticalFillOrderPutsCellZeroAtTheTopOrBottom) {
    count_ = 3;
    cellSize_ = {200, 100};
    makeTable({200, 250}, ScrollView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
    // Content 300 high in a 250 high view: the start shows the top, cells 0 and 1 and part of 2.
    EXPECT_EQ(table_->getContentOffset(), (Vec2{0, -50}));
    // y grows upwards, so the top cell of 300 high content starts at 300 - 100 = 200.
    EXPECT_EQ(table_->cellAtIndex(0)->getPosition(), (Vec2{0, 200}));
    EXPECT_EQ(cellsInUse(), (std::vector<std::size_t>{0, 1, 2}));
    // View y 240 plus the 50 scrolled away below gives content y 290, which is in cell 0 at 200 to
    // 300.
    harness_.tap(Vec2{100, 100 + 240});  // near the view's top edge
    EXPECT_EQ(touched_, (std::vector<std::size_t>{0}));

    // Changing the order on a filled table takes effect without a reloadData() call here: cell 0
    // moves to the bottom and the view returns to the new start.
    table_->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table_->getContentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(table_->cellAtIndex(0)->getPosition(), (Vec2{0, 0}));
    harness_.tap(Vec2{100, 100 + 10});
    EXPECT_EQ(touched_, (std::vector<std::size_t>{0, 0}));
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetOrGoesBackToTheStart) {
    makeTable({1366, 500}, ScrollView::Direction::Horizontal);
    // The view now shows content x 500 to 1866, which touches cells 1 (380 to 760) to 4 (1520 to
    // 1900). Clearing asked_ next leaves just the requests of the reload.
    table_->setContentOffset({-500, 0});
    asked_.clear();
    table_->reloadData();
    EXPECT_EQ(table_->getContentOffset(), (Vec2{-500, 0}));
    EXPECT_EQ(asked_, (std::vector<std::size_t>{1, 2, 3, 4}));

    // Three cells are 1140 wide, less than the view's 1366, so the old offset of -500 is out of
    // range.
    count_ = 3;  // fewer cells: the kept offset is clamped to the new end
    table_->reloadData();
    EXPECT_EQ(table_->getContentOffset(), table_->minContainerOffset());
    table_->reloadData(true);
    EXPECT_EQ(table_->getContentOffset(), (Vec2{0, 0}));
}

TEST_F(TableViewTest, AnimatedOffsetSlidesThereAndTellsTheDelegate) {
    struct Counter : ScrollViewDelegate {
        int scrolls = 0;
        void scrollViewDidScroll(ScrollView* /*view*/) override { ++scrolls; }
    } counter;
    ScrollView* view = ScrollView::create({300, 300});
    view->setContainerSize({900, 300});
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setDelegate(&counter);
    scene_->addChild(view);
    view->setContentOffset({-400, 0}, true);
    // An animated change does not move the content at once; the slide needs time to pass in the
    // harness.
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    // The extra 0.02 seconds let the slide finish even if its end falls between two frames.
    harness_.advance(ScrollView::kBounceSeconds + 0.02);
    EXPECT_EQ(view->getContentOffset(), (Vec2{-400, 0}));
    // More than three calls show that the delegate is told during the slide and not just when it
    // ends.
    EXPECT_GT(counter.scrolls, 3);
    EXPECT_FALSE(view->isScrolling());
}

}  // namespace
}  // namespace engine
