/*
 * Stops a start with the wrong asset folder: it tests that the root is a folder, looks for four
 * files in it and its search folders, and names the missing ones in a single message.
 */
#include "app/donut/AssetCheck.h"

#include <filesystem>
#include <vector>

namespace donut {

bool checkGameAssets(const std::string& root, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        *error = "the asset folder \"" + root + "\" " +
                 (fs::exists(root, ec) ? "is not a folder" : "does not exist");
        return false;
    }
    // The search folders of the game's start-up, the asset root first.
    const char* folders[] = {"", "common", "sound", "particle"};
    const char* needed[] = {"yinsizhengce_res/yinsi_view_shu.csb", "logo.png", "kc.csb", "xz.csb"};
    std::vector<std::string> missing;
    for (const char* name : needed) {
        bool found = false;
        // The first folder is "", so the first candidate lies directly under the root. Once found
        // is true, the || skips further lookups; one that fails through ec counts as not found.
        for (const char* folder : folders)
            found = found || fs::is_regular_file(fs::path(root) / folder / name, ec);
        if (!found)
            missing.push_back(name);
    }
    if (missing.empty())
        return true;
    std::string list;
    for (const std::string& name : missing)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    *error = "the asset folder \"" + root + "\" lacks the game's files (" + list +
             "); give --assets the folder the build generates, build/<preset>/assets";
    return false;
}

}  // namespace donut
