#include "engine/render/AssetPaths.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

namespace {

std::string& root() {
    static std::string value;
    return value;
}

std::vector<std::string>& searchPaths() {
    static std::vector<std::string> value;
    return value;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

}  // namespace

void AssetPaths::setRoot(const std::string& folder) {
    root() = folder;
}

const std::string& AssetPaths::getRoot() {
    return root();
}

void AssetPaths::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths() = paths;
}

void AssetPaths::addSearchPath(const std::string& path) {
    for (const auto& p : searchPaths()) {
        if (p == path)
            return;
    }
    searchPaths().push_back(path);
}

const std::vector<std::string>& AssetPaths::getSearchPaths() {
    return searchPaths();
}

std::string AssetPaths::resolve(const std::string& name) {
    if (name.empty())
        return "";
    if (name.front() == '/')
        return isRegularFile(name) ? name : "";
    for (const auto& p : searchPaths()) {
        const std::string folder = !p.empty() && p.front() == '/' ? p : join(root(), p);
        const std::string candidate = join(folder, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    const std::string candidate = join(root(), name);
    return isRegularFile(candidate) ? candidate : "";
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
