#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/files/ProcessMemory.h"

namespace {

using engine::ProcessMemory;

TEST(ProcessMemory, TheResidentPagesOfAStatmTextInKiB) {
    const struct {
        const char* text;
        int64_t page;
        // Pages times page size over 1024: 3 pages of 16384 bytes are 48 KiB. Text or a page size
        // that gives no answer yields -1, since 0 is a valid result.
        int64_t kib;
    } cases[] = {
        {"52431 26000 3100 400 0 30000 0\n", 4096, 104000},  // the second number, in pages
        {"1 2 3 4 5 6 7", 4096, 8},
        {"10 3", 16384, 48},
        {"10 0 0 0 0 0 0\n", 4096, 0},
        {"", 4096, -1},
        {"52431", 4096, -1},           // no second number
        {"52431 x 1", 4096, -1},       // not a number
        {"52431 -5 1", 4096, -1},      // not a count
        {"52431 26000x 1", 4096, -1},  // junk after it
        {"5 6 7", 0, -1},              // no page size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProcessMemory::residentKiBFromStatm(c.text, c.page), c.kib);
    }
}

TEST(ProcessMemory, ThisProcessGrowsByWhatItTouches) {
    const int64_t before = ProcessMemory::residentKiB();
    ASSERT_GT(before, 0);
    std::vector<char> block(64u << 20);
    std::memset(block.data(), 1, block.size());  // every page resident
    const int64_t after = ProcessMemory::residentKiB();
    // Asks for 60 of the 64 MiB, which leaves room for other pages going back meanwhile.
    EXPECT_GE(after - before, 60 * 1024) << before << " KiB, then " << after << " KiB";
    EXPECT_EQ(block[block.size() / 2], 1);
}

TEST(ProcessMemory, AFreedBlockNoLongerCountsOnceSettled) {
    // Under the sanitizer a freed block waits in its quarantine, still resident, until settled;
    // without it the C library hands a block this big back at once.
    auto* block = new char[64u << 20];
    std::memset(block, 1, 64u << 20);
    const int64_t held = ProcessMemory::residentKiB();
    delete[] block;
    const int64_t settled = ProcessMemory::settledResidentKiB();
    EXPECT_GE(held - settled, 48 * 1024) << held << " KiB held, then " << settled << " KiB";
}

}  // namespace
