#include "engine/files/FileUtils.h"

#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

// `a` and `b` joined by exactly one "/" (either may be empty).
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::reset() {
    assetRoot_.assign(1, '.');
    searchPaths_ = {""};
    writablePath_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
        searchPaths_.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (name.front() == '/')
        return isRegularFile(name) ? name : "";
    for (const std::string& searchPath : searchPaths_) {
        const std::string base = (!searchPath.empty() && searchPath.front() == '/')
                                     ? searchPath
                                     : joinPath(assetRoot_, searchPath);
        std::string candidate = joinPath(base, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    return "";
}

bool FileUtils::getContents(const std::string& name, std::string* out, size_t maxBytes) const {
    out->clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        ENGINE_LOG_WARN("file not found: \"%s\"", name.c_str());
        return false;
    }
    return readFile(path, out, maxBytes);
}

bool FileUtils::readFile(const std::string& path, std::string* out, size_t maxBytes) {
    out->clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ENGINE_LOG_WARN("cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string data;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n > 0) {
            if (data.size() + n > maxBytes) {
                ENGINE_LOG_WARN("file \"%s\" is larger than %zu bytes; not read", path.c_str(),
                                maxBytes);
                ok = false;
                break;
            }
            data.append(buffer, n);
        }
        if (n < sizeof buffer) {
            if (std::ferror(f)) {
                ENGINE_LOG_WARN("cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    if (ok)
        *out = std::move(data);
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    getContents(name, &text);
    return text;
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty() || writablePath_.back() == '/')
        return writablePath_;
    return writablePath_ + "/";
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "FileUtils",
                                  [] { FileUtils::getInstance()->reset(); });
}  // namespace

}  // namespace engine
