/*
 * Checks a table that keeps cells just for the part of its content in view. The Cells helper is
 * both data source and delegate: it supplies cell lengths, hands back recycled cells where it can,
 * and records which indexes were asked for and which cells were tapped. Tests set the lengths,
 * scroll or tap, and compare those records with the cells the table holds. Positions are content
 * coordinates with y upwards, so in a top-down table cell 0 has the highest y. The table starts at
 * its minimum offset, which shows that cell.
 */
#include "engine/widget/TableView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventListenerTouchOneByOne.h"
#include "tests/engine/widget/WidgetTest.h"

namespace {

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// Cells of the given lengths along the table's direction, 200 across; reuses cells when it can.
class Cells : public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    int numberOfCellsInTableView(TableView*) override { return static_cast<int>(lengths.size()); }
    Size tableCellSizeForIndex(TableView* table, int idx) override {
        const float length = lengths[static_cast<size_t>(idx)];
        return table->getDirection() == TableView::Direction::Horizontal ? Size(length, 200)
                                                                         : Size(200, length);
    }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        asked.push_back(idx);
        // A recycled cell comes first; null means none is waiting. The index is not set here
        // although the tests read it from the cell, so numbering cells is the table's job.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }

    std::vector<float> lengths;
    // Each index requested, in order; tests clear it to look at one reload.
    std::vector<int> asked;
    std::vector<int> touched;
    // Cells newly created. It stays flat while recycling works.
    int made = 0;
};

// A vertical table of 200 × 300 at (100, 100) in the window.
class TableViewTest : public widgettest::WidgetTest {
  protected:
    TableView* makeTable(std::vector<float> lengths) {
        // The lengths go in before the table exists, since nothing here asks it to reload
        // afterwards.
        cells.lengths = std::move(lengths);
        table = TableView::create(&cells, Size(200, 300));
        table->setDelegate(&cells);
        table->setBounceable(false);
        table->setPosition(100, 100);
        scene->addChild(table);
        return table;
    }
    std::vector<int> cellsInUse() const {
        std::vector<int> in;
        for (int i = 0; i < table->numberOfCells(); ++i) {
            // A null cell means the index is valid but has no live cell at the moment.
            if (table->cellAtIndex(i))
                in.push_back(i);
        }
        return in;
    }

    Cells cells;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, CellSizesMakeTheContentAndTopDownPositions) {
    makeTable({100, 50, 150, 100, 100});
    EXPECT_EQ(table->getContentSize(), Size(200, 500));
    // Content height minus the lengths up to and including the cell: 500 - 100 = 400, then 400 -
    // 50 = 350, and so on to 0.
    const float expectedY[] = {400, 350, 200, 100, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table->cellPosition(i), Vec2(0, expectedY[i])) << "cell " << i;
}

TEST_F(TableViewTest, TopDownTableStartsWithCellZeroAtTheTopOfTheView) {
    makeTable({100, 50, 150, 100, 100});
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    // Only the cells that overlap the 300-unit view are made: 0 (0..100), 1 (100..150) and
    // 2 (150..300).
    EXPECT_EQ(cellsInUse(), (std::vector<int>{0, 1, 2}));
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), table->getContainer());
    // Window y of the cell's top edge: 100 (table) - 200 (offset) + 400 (cell) + 100 (its height)
    // = 400.
    EXPECT_EQ(first->convertToWorldSpace(Vec2(0, 100)), Vec2(100, 400)) << "top of the view";
}

TEST_F(TableViewTest, BottomUpAndHorizontalTablesStartAtCellZero) {
    makeTable({100, 50, 150});
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->cellPosition(0), Vec2(0, 0));
    // Bottom-up, a cell starts where the earlier ones end: 100 + 50 = 150.
    EXPECT_EQ(table->cellPosition(2), Vec2(0, 150));
    table->setDirection(TableView::Direction::Horizontal);
    // The width is the sum of the lengths, while the height is the view's 300 and not the cells'
    // 200.
    EXPECT_EQ(table->getContentSize(), Size(300, 300));
    EXPECT_EQ(table->cellPosition(1), Vec2(100, 0));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

TEST_F(TableViewTest, CellsThatScrollOutAreReused) {
    makeTable(std::vector<float>(20, 100));
    // 300 / 100 = 3: a cell that merely touches the edge of the view is not made.
    EXPECT_EQ(cells.made, 3);
    table->setContentOffset(table->maxContainerOffset());  // the bottom: cells 17 to 19
    EXPECT_EQ(cellsInUse(), (std::vector<int>{17, 18, 19}));
    EXPECT_EQ(cells.made, 3) << "the three cells that left were given out again";
    // Cells that scrolled out must also leave the container, or they would still be drawn.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
    for (int i : {17, 18, 19})
        EXPECT_EQ(table->cellAtIndex(i)->getIdx(), i);
}

TEST_F(TableViewTest, ScrollingByAFingerBringsInTheNextCells) {
    makeTable(std::vector<float>(20, 100));
    down(200, 200);
    move(200, 350);  // 150 up: cells 1 to 4 overlap the view
    // The view now covers 150..450 from the top of the content, so cells 1 and 4 are cut in half
    // and both still count.
    EXPECT_EQ(cellsInUse(), (std::vector<int>{1, 2, 3, 4}));
    up(200, 350);
}

TEST_F(TableViewTest, ReloadAsksTheDataSourceAgain) {
    makeTable(std::vector<float>(20, 100));
    // Scrolled away first, so the reload has old cells to drop and an offset that no longer fits.
    table->setContentOffset(table->maxContainerOffset());
    cells.lengths = {60, 60};
    cells.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 2);
    EXPECT_EQ(table->getContentSize(), Size(200, 120));
    EXPECT_EQ(cellsInUse(), (std::vector<int>{0, 1}));
    EXPECT_EQ(cells.asked, (std::vector<int>{0, 1}));
    // 300 - 120 = 180.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 180)) << "short content sits at the top";
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 2u);
}

TEST_F(TableViewTest, TapOnACellReportsThatCell) {
    makeTable({100, 50, 150, 100, 100});
    // View from y 100 to 400; cell 1 spans 250..300 in the window.
    tap(150, 275);
    EXPECT_EQ(cells.touched, std::vector<int>{1});
    tap(150, 390);
    EXPECT_EQ(cells.touched, (std::vector<int>{1, 0}));
}

TEST_F(TableViewTest, DragThatScrollsReportsNoCell) {
    makeTable(std::vector<float>(20, 100));
    down(150, 250);
    // 50 units are enough to start a scroll, and that cancels the tap for the rest of this touch.
    move(150, 300);
    move(150, 250);  // back where it started, but it has scrolled
    up(150, 250);
    EXPECT_TRUE(cells.touched.empty());
}

TEST_F(TableViewTest, SmallWobbleStillReportsTheCell) {
    makeTable(std::vector<float>(20, 100));
    down(150, 250);
    // 3 and 6 units stay below the scroll distance, and y = 256 is still in cell 1 (200..300).
    move(153, 256);
    up(153, 256);
    EXPECT_EQ(cells.touched, std::vector<int>{1});
}

TEST_F(TableViewTest, TouchEndingOnAnotherCellOrOutsideReportsNothing) {
    makeTable({100, 100, 100});
    down(150, 305);  // cell 0 spans 300..400
    up(150, 295);    // cell 1: a few units, not a scroll
    down(295, 350);
    // Level with cell 0, so leaving the view past its right edge at x = 300 is the one reason for
    // silence here.
    up(305, 350);  // outside the view
    EXPECT_TRUE(cells.touched.empty());
}

TEST_F(TableViewTest, ClearedTouchedCellReportsNothing) {
    makeTable({100, 100, 100});
    // Built by hand to call the handlers directly, with clearTouchedCell() in between.
    auto touch = engine::makeRef<engine::Touch>(3, Vec2(150, 350));
    ASSERT_TRUE(table->onTouchBegan(touch.get(), nullptr));
    ASSERT_NE(table->getTouchedCell(), nullptr);
    EXPECT_EQ(table->getTouchedCell()->getIdx(), 0);
    table->clearTouchedCell();
    // The finger is still on cell 0, so without the clearing this would report it.
    table->onTouchEnded(touch.get(), nullptr);
    EXPECT_TRUE(cells.touched.empty());
}

TEST_F(TableViewTest, TouchBetweenShortCellsFindsNoCell) {
    makeTable({100, 100});
    // Zero is out of bounds for content this short, so the offset becomes 300 - 200 = 100.
    table->setContentOffset(Vec2(0, 0));  // the content sits at the top: y 200..400
    // Inside the view but below the last cell, which ends at y = 200.
    EXPECT_EQ(table->cellIndexAtWorldPoint(Vec2(150, 150)), -1);
    EXPECT_EQ(table->cellIndexAtWorldPoint(Vec2(150, 250)), 1);
    EXPECT_EQ(table->cellIndexAtWorldPoint(Vec2(350, 250)), -1) << "right of the 200-wide cells";
}

TEST_F(TableViewTest, TouchesForwardedByASwallowingViewScrollAndReportCells) {
    makeTable(std::vector<float>(20, 100));
    // A view in front takes every touch itself and hands it to the table, as item strips do.
    auto* front = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps claimed touches from the table's own listener, so the forwarded calls alone
    // must be enough.
    front->setSwallowTouches(true);
    front->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return table->onTouchBegan(t, e);
    };
    front->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { table->onTouchMoved(t, e); };
    front->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { table->onTouchEnded(t, e); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(front, -1);
    tap(150, 250);
    EXPECT_EQ(cells.touched, std::vector<int>{1});
    down(150, 250);
    move(150, 450);
    up(150, 450);
    // Measured from the minimum, where the table still was: the tap before the drag scrolled
    // nothing.
    EXPECT_EQ(table->getContentOffset().y, table->minContainerOffset().y + 200);
    EXPECT_EQ(cells.touched, std::vector<int>{1}) << "the drag chose nothing";
}

}  // namespace
