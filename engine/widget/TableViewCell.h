#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One row (vertical table) or column (horizontal table) of a TableView: a plain node, anchor
// (0, 0), placed by the table. Its index is the data-source index it shows, or -1 while it is
// not in use (waiting to be reused through TableView::dequeueCell).
class TableViewCell : public Node {
  public:
    static TableViewCell* create();

    const char* getClassName() const override { return "TableViewCell"; }

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Marks the cell as not in use.
    void reset() { idx_ = -1; }

  protected:
    TableViewCell() = default;

  private:
    int idx_ = -1;
};

}  // namespace engine
