// donut-assets-check DIR: holds an asset pack against the game's asset table and lists, per file,
// what is missing or mistagged. Exit status 0 when the pack is complete, 1 when anything is wrong,
// 2 on a usage error.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/assets/AssetTable.h"
#include "tools/assets/PackChecker.h"

namespace {

void printUsage() {
    std::printf(
        "usage: donut-assets-check [--strict] DIR\n"
        "\n"
        "Checks the asset pack in DIR against the game's asset table: every studio file with its\n"
        "node paths, tags and timelines, and every picture, particle, font, language file and\n"
        "sound the game names, plus every file that the pack's own files name.\n"
        "\n"
        "  --strict   also report files of the pack that nothing names\n");
}

}  // namespace

// Arguments are taken in any order. A second folder, an empty argument or an unknown option ends
// the run with status 2 before the pack is touched.
int main(int argc, char** argv) {
    bool strict = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help answers at once, so arguments after it are never looked at.
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (arg == "--strict") {
            strict = true;
        } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            std::fprintf(stderr, "donut-assets-check: unknown argument \"%s\" (see --help)\n",
                         arg.c_str());
            return 2;
        }
    }
    if (dir.empty()) {
        printUsage();
        return 2;
    }
    std::error_code error;
    // The overload with an error code gives false for a path that is missing or cannot be queried,
    // where the other overload could throw.
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "donut-assets-check: \"%s\" is not a folder\n", dir.c_str());
        return 2;
    }

    assets::PackChecker checker(dir, assets::gameAssetTable());
    checker.setStrict(strict);
    const std::vector<assets::PackChecker::Problem> problems = checker.check();

    // Group by file, in the order the files were first reported.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> byFile;
    for (const auto& problem : problems) {
        // The list is empty only when this lookup has just created it, so each file enters the
        // order once. Problems for A, B, A print as A with two lines, then B with one.
        auto& list = byFile[problem.file];
        if (list.empty()) {
            order.push_back(problem.file);
        }
        list.push_back(problem.what);
    }
    for (const std::string& file : order) {
        std::printf("%s\n", file.c_str());
        // The outer loop walks the order vector because the map itself is sorted by name and would
        // lose the sequence of the check.
        for (const std::string& what : byFile[file]) {
            std::printf("  %s\n", what.c_str());
        }
    }
    if (problems.empty()) {
        std::printf("donut-assets-check: %s is complete (%zu files checked)\n", dir.c_str(),
                    checker.filesChecked());
        return 0;
    }
    // The second number counts files with problems, the third the files the checker went through.
    std::printf("donut-assets-check: %zu problems in %zu files (%zu files checked)\n",
                problems.size(), order.size(), checker.filesChecked());
    return 1;
}
