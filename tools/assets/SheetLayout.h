// Where the cells of a contact sheet lie. A cell shows one studio file: its canvas scaled to fit
// a 340 × 512 pixel frame (a 680 × 1024 design at half size), a margin around it where anything
// placed off the canvas shows, and the file name in a band underneath. Pixels count from the top
// left corner of the sheet, rows downward.
#pragma once

namespace assets {

struct SheetRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    static constexpr int kColumns = 5;
    static constexpr int kFrameWidth = 340;
    static constexpr int kFrameHeight = 512;
    static constexpr int kMargin = 24;
    static constexpr int kLabelHeight = 36;
    static constexpr int kCellWidth = kFrameWidth + 2 * kMargin;
    static constexpr int kCellHeight = kFrameHeight + 2 * kMargin + kLabelHeight;

    // Colours (RGB) of the canvas, the margin and label band, the marks of the cover cut
    // and the marks of a placed origin.
    static constexpr unsigned char kCanvas[3] = {52, 56, 66};
    static constexpr unsigned char kMarginColor[3] = {22, 24, 28};
    static constexpr unsigned char kCutMark[3] = {230, 40, 40};
    static constexpr unsigned char kOriginMark[3] = {40, 200, 230};

    // The sheet size for `cells` cells.
    static int sheetWidth(int cells);
    static int sheetHeight(int cells);
    // The whole cell of index `i` (rows of kColumns) in the sheet.
    static SheetRect cell(int i);
    // The canvas of a file laid out on `designWidth` × `designHeight` units inside cell `i`:
    // fitted into the frame, centred. Its scale (pixels per design unit) goes to `scale`.
    static SheetRect canvas(int i, float designWidth, float designHeight, float* scale = nullptr);
};

}  // namespace assets
