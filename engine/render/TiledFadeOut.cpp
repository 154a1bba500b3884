/*
 * Lowers opacity as progress t runs from 0 to 1, tile by tile on a NodeGrid and evenly on other
 * nodes. startWithTarget() sets up the grid and notes the starting opacity, and update() then asks
 * tileOpacity() for the value of each tile.
 */
#include "engine/render/TiledFadeOut.h"

#include <algorithm>

#include "engine/render/NodeGrid.h"

namespace engine {

TiledFadeOut* TiledFadeOut::create(float duration, int columns, int rows, Corner from) {
    auto* a = new TiledFadeOut(duration, std::max(1, columns), std::max(1, rows), from);
    a->autorelease();
    return a;
}

void TiledFadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startOpacity_ = target->getOpacity();
    if (auto* grid = dynamic_cast<NodeGrid*>(target))
        grid->setGrid(columns_, rows_);
}

// With a 5 x 5 grid from BottomLeft, the middle tile (2, 2) has a distance of 4 / 8 = 0.5 and
// starts at 0.25; at t = 0.5 it is halfway through its fade, so its opacity is 0.5.
float TiledFadeOut::tileOpacity(float t, int column, int row, int columns, int rows, Corner from) {
    // Steps from the starting corner, 0 there and 1 at the opposite corner.
    const bool right = from == Corner::TopRight || from == Corner::BottomRight;
    const bool top = from == Corner::TopRight || from == Corner::TopLeft;
    const int dx = right ? columns - 1 - column : column;
    const int dy = top ? rows - 1 - row : row;
    // A 1 x 1 grid would give 0 here and divide by zero.
    const int span = std::max(1, columns + rows - 2);
    const float distance = float(dx + dy) / float(span);
    // Each tile fades during half the action; the wave of starts spans the other half.
    const float start = distance * 0.5f;
    return 1.0f - std::clamp((t - start) / 0.5f, 0.0f, 1.0f);
}

void TiledFadeOut::update(float t) {
    if (!target_)
        return;
    if (auto* grid = dynamic_cast<NodeGrid*>(target_)) {
        for (int row = 0; row < rows_; ++row) {
            for (int col = 0; col < columns_; ++col)
                grid->setTileOpacity(col, row, tileOpacity(t, col, row, columns_, rows_, from_));
        }
        return;
    }
    const float v = float(startOpacity_) * (1.0f - std::clamp(t, 0.0f, 1.0f));
    target_->setOpacity(static_cast<uint8_t>(v + 0.5f));
}

}  // namespace engine
