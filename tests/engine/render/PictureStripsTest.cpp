// How a big picture is cut into strips of rows, each texture within a bound of bytes.
#include "engine/render/PictureStrips.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::PictureStrips;

// Expected counts come from the texture rows the bound allows, less two for the extra rows. In the
// window-sized case 262144 / (1080 * 4) gives 60 rows, so 58 are owned; 33 strips take 1914 rows
// and the 34th owns the last 6.
TEST(PictureStrips, StripsCoverEveryRowOnceAndTheirTexturesStayWithinTheBound) {
    const struct {
        const char* what;
        int w, h;
        size_t bound;
        int count;
        int lastRows;  // rows the last strip owns
    } cases[] = {
        {"exactly the bound: one strip", 64, 64, 64 * 64 * 4, 1, 64},
        {"one row more", 64, 65, 64 * 64 * 4, 2, 3},
        {"a 1-row last strip", 10, 8 * 3 + 1, 10 * 4 * 10, 4, 1},
        {"a last strip of full height", 10, 8 * 3, 10 * 4 * 10, 3, 8},
        {"a window-sized picture", 1080, 1920, 256 << 10, 34, 1920 - 33 * 58},
        {"a bound below three rows still gives three", 100, 20, 100 * 4, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureStrips strips(c.w, c.h, c.bound);
        ASSERT_EQ(strips.count(), c.count);
        EXPECT_EQ(strips.isStripped(), c.count > 1);
        // Each strip must start where the one before ended, and the last must end at the height;
        // together these rule out gaps and overlaps.
        int next = 0;
        for (int k = 0; k < strips.count(); ++k) {
            const PictureStrips::Strip s = strips.strip(k);
            EXPECT_EQ(s.first, next) << k;
            EXPECT_GT(s.end, s.first) << k;
            next = s.end;
            const bool one = c.count == 1;
            // One extra row each way where the picture has one; none for a single strip.
            EXPECT_EQ(s.textureFirst, one || k == 0 ? s.first : s.first - 1) << k;
            EXPECT_EQ(s.textureEnd, one || k == c.count - 1 ? s.end : s.end + 1) << k;
            // A bound below three rows cannot be kept, since a middle strip needs its own row and
            // one on each side, so the last case is exempt.
            if (c.bound >= size_t(c.w) * 4 * 3) {
                EXPECT_LE(size_t(s.textureRows()) * size_t(c.w) * 4, c.bound) << k;
            }
            for (int row = s.first; row < s.end; ++row)
                ASSERT_EQ(strips.stripOfRow(row), k) << row;
        }
        EXPECT_EQ(next, c.h);
        const PictureStrips::Strip last = strips.strip(c.count - 1);
        EXPECT_EQ(last.end - last.first, c.lastRows);
        // Rows outside the picture go to the nearest strip instead of giving an invalid index.
        EXPECT_EQ(strips.stripOfRow(-5), 0);
        EXPECT_EQ(strips.stripOfRow(c.h + 5), c.count - 1);
    }
}

TEST(PictureStrips, TheStripsHoldingRowsIncludeTheNeighboursWhoseExtraRowsTheyAre) {
    // Strips own rows 0-7, 8-15, 16-23, 24; their textures reach a row further each way.
    const PictureStrips strips(10, 25, 10 * 4 * 10);
    // Row 7 belongs to strip 0 but is also the extra row above strip 1, so asking for it gives 0
    // to 1, while rows 0 to 6 give strip 0 alone. A range that is empty or wholly outside gives 0
    // to -1.
    const struct {
        int first, rows;
        int from, to;
    } cases[] = {
        {0, 7, 0, 0},  {0, 8, 0, 1},  {7, 1, 0, 1},   {8, 1, 0, 1},   {9, 6, 1, 1},
        {15, 1, 1, 2}, {9, 8, 1, 2},  {24, 1, 2, 3},  {23, 1, 2, 3},  {22, 1, 2, 2},
        {0, 25, 0, 3}, {-3, 5, 0, 0}, {20, 50, 2, 3}, {25, 3, 0, -1}, {5, 0, 0, -1},
    };
    for (const auto& c : cases) {
        int from = 0, to = 0;
        strips.stripsHoldingRows(c.first, c.rows, &from, &to);
        EXPECT_EQ(from, c.from) << c.first << " +" << c.rows;
        EXPECT_EQ(to, c.to) << c.first << " +" << c.rows;
        // Exactly the strips whose textures hold one of the rows.
        for (int k = 0; k < strips.count(); ++k) {
            const PictureStrips::Strip s = strips.strip(k);
            // Two half-open ranges overlap when the later start lies before the earlier end. For
            // an empty or outside range this is false for each strip, which agrees with 0 to -1.
            const bool holds =
                std::max(s.textureFirst, c.first) < std::min(s.textureEnd, c.first + c.rows);
            EXPECT_EQ(holds, k >= from && k <= to) << c.first << " +" << c.rows << " strip " << k;
        }
    }
}

}  // namespace
