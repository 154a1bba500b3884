#include "engine/render/PictureStrips.h"

#include <algorithm>

namespace engine {

PictureStrips::PictureStrips(int width, int height, size_t boundBytes) : height_(height) {
    if (width < 1 || height < 1)
        return;
    const size_t rowBytes = size_t(width) * 4;
    if (size_t(height) * rowBytes <= boundBytes) {
        rowsPerStrip_ = height;
        count_ = 1;
        return;
    }
    // A texture holds its strip's rows and one more row on each side.
    const size_t textureRows = std::max<size_t>(3, boundBytes / rowBytes);
    rowsPerStrip_ = int(textureRows - 2);
    count_ = (height + rowsPerStrip_ - 1) / rowsPerStrip_;
}

PictureStrips::Strip PictureStrips::strip(int index) const {
    Strip s;
    s.first = index * rowsPerStrip_;
    s.end = std::min(height_, s.first + rowsPerStrip_);
    s.textureFirst = std::max(0, s.first - 1);
    s.textureEnd = std::min(height_, s.end + 1);
    return s;
}

int PictureStrips::stripOfRow(int row) const {
    if (count_ <= 1 || row <= 0)
        return 0;
    return std::min(count_ - 1, row / rowsPerStrip_);
}

void PictureStrips::stripsHoldingRows(int first, int rowCount, int* from, int* to) const {
    const int last = std::min(height_, first + rowCount) - 1;
    first = std::max(0, first);
    if (count_ == 0 || last < first) {
        *from = 0;
        *to = -1;
        return;
    }
    // A strip's texture reaches one row past its own rows on each side.
    *from = stripOfRow(first - 1);
    *to = stripOfRow(last + 1);
}

}  // namespace engine
