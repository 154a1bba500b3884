#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace enginetest {

// The names in `folder` that begin as the settings store's temporary files do
// ("settings.json.tmp"), sorted.
inline std::vector<std::string> settingsTemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.json.tmp"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace enginetest
