/*
 * Passes asset look-ups on to the shared FileUtils instance and keeps no state of its own, so a
 * root or search path changed here changes for the other users of that instance too. A name
 * becomes a full path through resolve, and readBytes joins that step with readFile.
 */
#include "engine/render/AssetPaths.h"

#include "engine/files/FileUtils.h"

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
    // Empty entries are dropped, since the root already stands first.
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

bool AssetPaths::readFile(const std::string& path, std::vector<uint8_t>* out, size_t maxBytes,
                          std::string* why) {
    // Every status other than Read becomes false; only `why` can tell them apart.
    return FileUtils::readFileQuietly(path, out, maxBytes, why) == FileUtils::ReadStatus::Read;
}

bool AssetPaths::readBytes(const std::string& name, std::vector<uint8_t>* out, size_t maxBytes,
                           std::string* why) {
    const std::string path = resolve(name);
    if (path.empty()) {
        // readFile is not reached on this way out, so old contents have to be cleared here.
        out->clear();
        if (why)
            *why = "not found";
        return false;
    }
    return readFile(path, out, maxBytes, why);
}

std::string AssetPaths::directoryOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    // The slash stays, so a file name can be appended directly.
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace engine
