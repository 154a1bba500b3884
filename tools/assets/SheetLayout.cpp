/*
 * Works out sheet sizes and cell positions from the constants of SheetLayout alone, keeping no
 * state between calls.
 */
#include "tools/assets/SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace assets {

int SheetLayout::sheetWidth(int cells) {
    return std::min(std::max(cells, 1), kColumns) * kCellWidth;
}

int SheetLayout::sheetHeight(int cells) {
    // Rounds up and treats an empty sheet as one cell: 7 cells give (7 + 4) / 5 = 2 rows.
    const int rows = (std::max(cells, 1) + kColumns - 1) / kColumns;
    return rows * kCellHeight;
}

SheetRect SheetLayout::cell(int i) {
    return SheetRect{(i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth,
                     kCellHeight};
}

SheetRect SheetLayout::canvas(int i, float designWidth, float designHeight, float* scale) {
    const float w = designWidth > 0 ? designWidth : 680.0f;
    const float h = designHeight > 0 ? designHeight : 1024.0f;
    // The tighter side decides: 1136 × 640 gives min(0.299, 0.8), hence a 340 × 192 canvas
    // starting 160 pixels down the frame.
    const float s = std::min(float(kFrameWidth) / w, float(kFrameHeight) / h);
    if (scale)
        *scale = s;
    const int width = int(std::lround(w * s));
    const int height = int(std::lround(h * s));
    const SheetRect c = cell(i);
    return SheetRect{c.x + kMargin + (kFrameWidth - width) / 2,
                     c.y + kMargin + (kFrameHeight - height) / 2, width, height};
}

}  // namespace assets
