/*
 * Turns the pack checker's findings into one start-up message: the root must be a folder, then the
 * pack is held against the game's table, and any problems become counts, a short list and a
 * pointer to the full tool.
 */
#include "app/donut/AssetCheck.h"

#include <filesystem>
#include <set>
#include <vector>

#include "tools/assets/AssetTable.h"
#include "tools/assets/PackChecker.h"

namespace donut {

namespace {

// Problems listed in the message; the rest are counted.
constexpr size_t kShownProblems = 6;

}  // namespace

bool checkGameAssets(const std::string& root, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads report failure by returning false instead of throwing, so a root
    // that cannot be queried is refused here.
    if (!fs::is_directory(root, ec)) {
        *error = "the asset folder \"" + root + "\" " +
                 (fs::exists(root, ec) ? "is not a folder" : "does not exist");
        return false;
    }
    assets::PackChecker checker(root, assets::gameAssetTable());
    const std::vector<assets::PackChecker::Problem> problems = checker.check();
    if (problems.empty())
        return true;
    // One file can have several problems, so a set counts distinct files: 8 problems in 3 files
    // give "8 problems in 3 files", six lines and "... and 2 more".
    std::set<std::string> files;
    for (const auto& problem : problems)
        files.insert(problem.file);
    *error = "the asset folder \"" + root + "\" lacks what the game needs (" +
             std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
             " in " + std::to_string(files.size()) + (files.size() == 1 ? " file" : " files") +
             "):";
    for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i)
        *error += "\n  " + problems[i].file + ": " + problems[i].what;
    if (problems.size() > kShownProblems)
        *error += "\n  ... and " + std::to_string(problems.size() - kShownProblems) + " more";
    *error += "\ndonut-assets-check \"" + root +
              "\" lists every problem of the pack; the build generates a complete one in "
              "build/<preset>/assets";
    return false;
}

}  // namespace donut
