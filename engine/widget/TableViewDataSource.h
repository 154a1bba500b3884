#pragma once

#include "engine/math/Size.h"

namespace engine {

class TableView;
class TableViewCell;

// Where a TableView gets its cells. Not owned by the table.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    // How many cells the table has (a negative answer counts as none).
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    // The size of cell `idx` in the table's container units; the table lays cells out along its
    // direction by these sizes.
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // The cell that shows `idx`: a new TableViewCell or one from table->dequeueCell(). The
    // table adds it to its container and places it; null leaves that place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

}  // namespace engine
