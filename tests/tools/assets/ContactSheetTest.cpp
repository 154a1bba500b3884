/*
 * Runs the contact sheet program as a child process and judges the PNG sheets it writes by their
 * pixels. Each test hands a pack and an output folder to runSheet, then readSheets walks the
 * groups of the game's own table, decodes one sheet per group and counts the drawn pixels of each
 * cell. The result is a map from studio file to pixel count, which the tests compare with one
 * threshold. The fixture gives each test its own folder to write to and drains the autorelease
 * pool once the images are no longer needed.
 */
#include "tools/assets/ContactSheet.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"
#include "tools/assets/AssetTable.h"
#include "tools/assets/SheetGroups.h"
#include "tools/assets/SheetLayout.h"

namespace {

namespace fs = std::filesystem;
using assets::SheetGroup;
using assets::SheetLayout;

// Runs donut-assets-sheet on a pack; its standard output goes to `out`, its exit status is
// returned (-1 when it could not be run).
int runSheet(const fs::path& pack, const fs::path& outDir, std::string* out) {
    // The quotes keep a path with spaces in one piece for the shell, so the paths themselves must
    // hold no single quote. Error output is dropped, and `out` receives standard output only.
    const std::string command = std::string("'") + DONUT_ASSETS_SHEET + "' --assets '" +
                                pack.string() + "' '" + outDir.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n = 0;
    // Reads until the child closes its end. Closing the pipe earlier could make the child's later
    // writes fail and so change the exit status the tests compare.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out->append(buffer, n);
    // pclose gives a wait status, not the exit code itself, so it has to be unpacked; an end by
    // signal has no exit code and gives -1.
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Null stands for a file that is missing, empty or not decodable: a stream that failed to open
// simply yields no bytes.
engine::RefPtr<engine::Image> readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (bytes.empty() ||
        !image->initWithPngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return nullptr;
    return image;
}

// Pixels of the canvas of cell `i` that are not the colour of an empty canvas.
int drawnPixels(const engine::Image& sheet, int i) {
    // The cell's rectangle must lie inside the sheet, as the loops below do no bounds check;
    // readSheets compares the sheet's size before it calls this.
    const assets::SheetRect r = SheetLayout::canvas(i, 680, 1024);
    int drawn = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            // Four bytes per pixel, row after row: in a sheet 100 wide, x 3 of row 2 starts at
            // byte (2 * 100 + 3) * 4 = 812.
            const uint8_t* p = sheet.getData() + (size_t(y) * size_t(sheet.getWidth()) + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // One channel that is off by more than 24 is enough, so a difference of 24 still
                // passes as empty and 25 counts. The break keeps a pixel that differs in several
                // channels from being counted twice; the fourth byte is not compared.
                if (std::abs(int(p[c]) - int(SheetLayout::kCanvas[c])) > 24) {
                    ++drawn;
                    break;
                }
            }
        }
    }
    return drawn;
}

// Drawn pixels of every cell of every group's sheet in `outDir`, by studio file; a sheet that is
// missing, unreadable or of the wrong size fails the test.
std::map<std::string, int> readSheets(const fs::path& outDir) {
    std::map<std::string, int> drawn;
    // The groups come from the game's table and not from the folder, so a sheet that was never
    // written is noticed.
    for (const SheetGroup& group : assets::sheetGroups(assets::gameAssetTable())) {
        const fs::path file = outDir / (group.name + ".png");
        engine::RefPtr<engine::Image> sheet = readPng(file);
        // gtest's ASSERT macros need a function that returns void, hence EXPECT here and a
        // separate test that skips the missing sheet.
        EXPECT_NE(sheet, nullptr) << "no readable sheet " << file;
        if (!sheet)
            continue;
        const int cells = int(group.files.size());
        EXPECT_EQ(sheet->getWidth(), SheetLayout::sheetWidth(cells)) << file;
        EXPECT_EQ(sheet->getHeight(), SheetLayout::sheetHeight(cells)) << file;
        // The expectations above do not stop the function; counting cells on a sheet of another
        // size could read past its pixels.
        if (sheet->getWidth() != SheetLayout::sheetWidth(cells) ||
            sheet->getHeight() != SheetLayout::sheetHeight(cells))
            continue;
        // Cell i shows the group's file i, so this relies on the program laying out the files in
        // the order of the table's groups.
        for (int i = 0; i < cells; ++i)
            drawn[group.files[size_t(i)]->file] = drawnPixels(*sheet, i);
    }
    return drawn;
}

class ContactSheetTest : public ::testing::Test {
  protected:
    void SetUp() override { root = folder.path(); }
    void TearDown() override {
        // The decoded sheets were autoreleased; no frame runs here to drain them.
        engine::AutoreleasePool::current().drain();
    }

    testsupport::TempFolder folder;
    fs::path root;
};

// A cell counts as drawn when a good part of a 64-unit control shows in it.
constexpr int kDrawn = 400;

TEST_F(ContactSheetTest, EveryGroupOfTheGeneratedPackGetsASheetWithNoBlankCell) {
    std::string out;
    ASSERT_EQ(runSheet(DONUT_GENERATED_ASSETS, root, &out), 0) << out;
    const std::map<std::string, int> drawn = readSheets(root);
    // A sheet that readSheets skipped leaves its files out of the map, so this also catches cells
    // that the loop below would never look at.
    ASSERT_EQ(drawn.size(), assets::gameAssetTable().studioFiles.size());
    for (const auto& [file, pixels] : drawn)
        EXPECT_GE(pixels, kDrawn) << file << " shows (next to) nothing";
}

TEST_F(ContactSheetTest, AStudioFileThatLoadsAsAnEmptyNodeGivesABlankCellAndAFailure) {
    const fs::path pack = root / "pack";
    // Works on a copy, because the generated pack is shared with the other tests.
    fs::copy(DONUT_GENERATED_ASSETS, pack, fs::copy_options::recursive);
    const std::string file = "jiqi_duibi.csb";
    // The document is valid but its root has no children, so there is nothing to draw. The
    // temporary stream is closed at the end of the statement, before the program reads the file.
    std::ofstream(pack / assets::packPath(file, assets::FileKind::Studio), std::ios::trunc)
        << R"({"format": "donut-studio", "version": 1, "root": {"name": "root"}})";

    std::string out;
    // The exit status is 1, yet the sheets are still written, which readSheets below depends on.
    EXPECT_EQ(runSheet(pack, root / "sheets", &out), 1);
    EXPECT_NE(out.find("blank: " + file), std::string::npos) << out;
    const std::map<std::string, int> drawn = readSheets(root / "sheets");
    ASSERT_EQ(drawn.count(file), 1u);
    EXPECT_LT(drawn.at(file), kDrawn);
    // Another file of the pack still draws, so the blank cell comes from the emptied file alone.
    EXPECT_GE(drawn.at("jiqi_youzha.csb"), kDrawn);
}

TEST_F(ContactSheetTest, AnEmptyFolderGivesNoSheetWithAnythingDrawn) {
    std::string out;
    // The pack folder is never created; sheets of the right size are expected all the same.
    EXPECT_EQ(runSheet(root / "nothing", root / "sheets", &out), 1);
    const std::map<std::string, int> drawn = readSheets(root / "sheets");
    // Without this an empty map would let the loop pass with nothing checked.
    ASSERT_FALSE(drawn.empty());
    for (const auto& [file, pixels] : drawn)
        EXPECT_LT(pixels, kDrawn) << file;
}

}  // namespace
