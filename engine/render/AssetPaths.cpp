#include "engine/render/AssetPaths.h"

#include "engine/files/FileUtils.h"

#include <cstdio>

namespace engine {

// The drawing and audio layers share the game's file utilities: one asset root, one list of
// search paths for every kind of asset.

void AssetPaths::setRoot(const std::string& folder) {
    FileUtils::getInstance()->setAssetRoot(folder.empty() ? "." : folder);
}

const std::string& AssetPaths::getRoot() {
    return FileUtils::getInstance()->getAssetRoot();
}

void AssetPaths::setSearchPaths(const std::vector<std::string>& paths) {
    // The asset root itself is always searched, first.
    std::vector<std::string> all{""};
    for (const auto& p : paths) {
        if (!p.empty())
            all.push_back(p);
    }
    FileUtils::getInstance()->setSearchPaths(all);
}

void AssetPaths::addSearchPath(const std::string& path) {
    FileUtils::getInstance()->addSearchPath(path);
}

const std::vector<std::string>& AssetPaths::getSearchPaths() {
    return FileUtils::getInstance()->getSearchPaths();
}

std::string AssetPaths::resolve(const std::string& name) {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

bool AssetPaths::readFile(const std::string& path, std::vector<uint8_t>* out) {
    out->clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out->insert(out->end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out->clear();
    return ok;
}

bool AssetPaths::readBytes(const std::string& name, std::vector<uint8_t>* out) {
    const std::string path = resolve(name);
    if (path.empty()) {
        out->clear();
        return false;
    }
    return readFile(path, out);
}

std::string AssetPaths::directoryOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace engine
