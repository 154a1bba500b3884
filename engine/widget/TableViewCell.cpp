/*
 * Makes a cell that is initialised, autoreleased and not yet in use.
 */
#include "engine/widget/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

}  // namespace engine
