#pragma once

#include <cstddef>

namespace engine {

// How a picture is cut into horizontal strips of whole rows, each held in a texture of its own of
// at most a bound of bytes, so that making one texture never costs more than the bound. A strip
// owns rows first .. end − 1 of the picture; its texture holds them and, where the picture has
// one, the row above and the row below, so that filtered sampling at a strip's edge reads the
// picture's true neighbour. A picture within the bound is one strip owning every row, with no
// extra rows. Rows are counted from the top.
class PictureStrips {
  public:
    struct Strip {
        int first = 0;         // the first row the strip owns
        int end = 0;           // one past the last row it owns
        int textureFirst = 0;  // the picture's row in the texture's top row
        int textureEnd = 0;    // one past the picture's row in the texture's bottom row
        int textureRows() const { return textureEnd - textureFirst; }
    };

    PictureStrips() = default;
    // A picture of width × height RGBA pixels, strips of at most `boundBytes` each (but at least
    // three rows each, whatever the bound).
    PictureStrips(int width, int height, size_t boundBytes);

    int count() const { return count_; }
    bool isStripped() const { return count_ > 1; }
    int height() const { return height_; }
    Strip strip(int index) const;
    // The strip owning the row (rows outside the picture go to the first or the last strip).
    int stripOfRow(int row) const;
    // The strips whose textures hold any of rows first .. first + rowCount − 1: from *from to
    // *to, both included (*to < *from when there is none).
    void stripsHoldingRows(int first, int rowCount, int* from, int* to) const;

  private:
    int height_ = 0;
    int rowsPerStrip_ = 0;  // rows owned by every strip but the last
    int count_ = 0;
};

}  // namespace engine
