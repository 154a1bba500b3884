// donut-assets-sheet [--assets DIR] OUTDIR: draws every studio file of the asset table headless
// from the pack in DIR (default: the pack beside the program, build/<preset>/assets) and writes
// one contact sheet a group of screens into OUTDIR ("front-screens.png", "transitions.png", ...).
// donut-assets-sheet --pictures OUT.png FILE...: one sheet of the given PNG pictures (a run's
// screenshots), each captioned with its file name.
// Exit status 1 when a sheet cannot be made or a cell shows nothing, 2 on a bad command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "tools/assets/AssetTable.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/SheetGroups.h"

namespace {

const char* const kUsage =
    "usage: donut-assets-sheet [--assets DIR] OUTDIR\n"
    "  Draws every studio file of the asset table from the pack in DIR (default: the pack\n"
    "  built beside this program) and writes one contact sheet PNG per group of screens\n"
    "  into OUTDIR. Each cell shows a file at the busiest quarter of its timeline.\n"
    "usage: donut-assets-sheet --pictures OUT.png FILE...\n"
    "  Lays the PNG pictures out on one sheet in the order given, each captioned with its\n"
    "  file name (the screenshots of a run, for example).\n";

std::string defaultAssets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "assets" : (exe.parent_path().parent_path() / "assets").string();
}

}  // namespace

// The sheet of the pictures `files` into `out`.
int pictureSheet(const std::string& out, const std::vector<std::string>& files) {
    engine::Log::setLevel(engine::LogLevel::Warning);
    if (!std::getenv("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    assets::ContactSheet sheet;
    if (!sheet.init(defaultAssets()))
        return 1;
    std::vector<assets::ContactSheet::Cell> cells;
    engine::RefPtr<engine::Image> image = sheet.renderPictures(files, &cells);
    int status = 0;
    if (!image || !image->saveToFile(out)) {
        std::fprintf(stderr, "donut-assets-sheet: no sheet \"%s\"\n", out.c_str());
        status = 1;
    } else {
        std::printf("%s: %zu pictures\n", out.c_str(), cells.size());
    }
    sheet.shutdown();
    return status;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--pictures") == 0) {
        if (argc < 4) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return pictureSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    std::string assetsDir;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--assets" && i + 1 < argc) {
            assetsDir = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (assetsDir.empty())
        assetsDir = defaultAssets();
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "donut-assets-sheet: cannot make \"%s\": %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    engine::Log::setLevel(engine::LogLevel::Warning);
    if (!std::getenv("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    assets::ContactSheet sheet;
    if (!sheet.init(assetsDir))
        return 1;

    int status = 0;
    std::vector<assets::ContactSheet::Cell> cells;
    for (const assets::SheetGroup& group : assets::sheetGroups(assets::gameAssetTable())) {
        const std::string path = (std::filesystem::path(outDir) / (group.name + ".png")).string();
        engine::RefPtr<engine::Image> image = sheet.renderGroup(group, &cells);
        if (!image || !image->saveToFile(path)) {
            std::fprintf(stderr, "donut-assets-sheet: no sheet \"%s\"\n", path.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %zu files\n", path.c_str(), cells.size());
        for (const assets::ContactSheet::Cell& cell : cells) {
            if (cell.inkPixels < assets::ContactSheet::kMinInkPixels) {
                std::printf("  blank: %s (%d pixels drawn)\n", cell.file.c_str(), cell.inkPixels);
                status = 1;
            }
        }
    }
    sheet.shutdown();
    return status;
}
