#pragma once

#include "engine/widget/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told about taps on a TableView's cells (and, as a scroll view delegate, about scrolling).
// Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A touch began and ended on `cell` without turning into scrolling. The table and the cell
    // live until the call returns.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

}  // namespace engine
