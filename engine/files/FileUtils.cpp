/*
 * Turns asset names into full paths and reads files whole, up to a size limit. A name is looked up
 * under each search path in turn, and what is found is remembered until the root or the search
 * paths change. Reads share one routine that reports a status and a reason; the quiet calls pass
 * these on, while the others log a warning and return false. A mutex guards the remembered names
 * only, so the root and the search paths must not be changed while another thread looks up a name.
 */
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

using ReadStatus = FileUtils::ReadStatus;

ReadStatus fail(ReadStatus status, std::string text, std::string* why) {
    if (why)
        *why = std::move(text);
    return status;
}

std::string tooLarge(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// The kind and size checks shared by reads and checks; `st` is the file's status.
ReadStatus judge(const struct stat& st, size_t maxBytes, std::string* why) {
    if (S_ISDIR(st.st_mode))
        return fail(ReadStatus::NotAFile, "a folder, not a file", why);
    if (!S_ISREG(st.st_mode))
        return fail(ReadStatus::NotAFile, "not a regular file", why);
    // A file of exactly the limit passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(ReadStatus::TooLarge, tooLarge(maxBytes), why);
    return ReadStatus::Read;
}

ReadStatus openError(std::string* why) {
    // Saved first, since later calls may change errno. ENOTDIR means that a folder in the path is
    // really a file, so it counts as not found too.
    const int error = errno;
    return fail(error == ENOENT || error == ENOTDIR ? ReadStatus::NotFound : ReadStatus::Unreadable,
                std::strerror(error), why);
}

// The whole file into `out` (a string or a byte vector); `out` is empty unless all went well.
template <typename Bytes>
ReadStatus readWhole(const std::string& path, Bytes* out, size_t maxBytes, std::string* why) {
    out->clear();
    // Without blocking: a named pipe or a terminal at the path must not stall the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return openError(why);
    struct stat st {};
    // The status is taken from the open descriptor, not the path, so the file judged is the one
    // read even if the path is replaced meanwhile.
    ReadStatus status = ::fstat(fd, &st) == 0 ? judge(st, maxBytes, why) : openError(why);
    if (status == ReadStatus::Read) {
        // The size is only a hint for the memory; the loop reads until the end of the file,
        // whatever its length has become.
        out->reserve(static_cast<size_t>(st.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data came; this is no error.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = fail(ReadStatus::Unreadable, std::strerror(errno), why);
                break;
            }
            if (n == 0)
                break;
            // The file may grow while it is read.
            if (out->size() + static_cast<size_t>(n) > maxBytes) {
                status = fail(ReadStatus::TooLarge, tooLarge(maxBytes), why);
                break;
            }
            out->insert(out->end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    if (status != ReadStatus::Read) {
        // A failure part way through leaves no partial contents, and the memory reserved for them
        // is offered back.
        out->clear();
        out->shrink_to_fit();
    }
    return status;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never deleted, so it can still be used by code that runs while the process exits.
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::reset() {
    assetRoot_.assign(1, '.');
    // One empty search path stands for the asset root itself; with an empty list only absolute
    // names would be found.
    searchPaths_ = {""};
    writablePath_.clear();
    forgetFoundNames();
}

void FileUtils::setAssetRoot(const std::string& folder) {
    assetRoot_ = folder;
    // The remembered paths were built from the old root.
    forgetFoundNames();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    forgetFoundNames();
}

void FileUtils::addSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end()) {
        searchPaths_.push_back(path);
        forgetFoundNames();
    }
}

void FileUtils::forgetFoundNames() {
    std::lock_guard<std::mutex> lock(foundMutex_);
    found_.clear();
}

size_t FileUtils::foundNameCount() const {
    std::lock_guard<std::mutex> lock(foundMutex_);
    return found_.size();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    // An absolute name passes by both the search paths and the remembered names.
    if (name.front() == '/')
        return isRegularFile(name) ? name : "";
    {
        std::lock_guard<std::mutex> lock(foundMutex_);
        // A hit is returned without looking at the disk again. Misses are not remembered, so a
        // file that appears later is found.
        if (auto known = found_.find(name); known != found_.end())
            return known->second;
    }
    // The first path that has the file wins. With root "assets" and search path "hd", "a.png" is
    // tried as "assets/hd/a.png"; a search path starting with "/" is used without the root.
    for (const std::string& searchPath : searchPaths_) {
        const std::string base = (!searchPath.empty() && searchPath.front() == '/')
                                     ? searchPath
                                     : joinPath(assetRoot_, searchPath);
        std::string candidate = joinPath(base, name);
        if (isRegularFile(candidate)) {
            // The lock is not held during the disk checks. Two threads may find the same name at
            // once, and emplace then keeps the first entry.
            std::lock_guard<std::mutex> lock(foundMutex_);
            // When full, the whole map is emptied, which bounds its size and costs only new
            // searches.
            if (found_.size() >= kMaxFoundNames)
                found_.clear();
            found_.emplace(name, candidate);
            return candidate;
        }
    }
    return "";
}

bool FileUtils::getContents(const std::string& name, std::string* out, size_t maxBytes) const {
    // Cleared here as well, because a name that is not found never reaches the read.
    out->clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        ENGINE_LOG_WARN("file not found: \"%s\"", name.c_str());
        return false;
    }
    return readFile(path, out, maxBytes);
}

bool FileUtils::readFile(const std::string& path, std::string* out, size_t maxBytes) {
    std::string why;
    if (readFileQuietly(path, out, maxBytes, &why) == ReadStatus::Read)
        return true;
    ENGINE_LOG_WARN("cannot read \"%s\": %s", path.c_str(), why.c_str());
    return false;
}

FileUtils::ReadStatus FileUtils::readFileQuietly(const std::string& path, std::string* out,
                                                 size_t maxBytes, std::string* why) {
    return readWhole(path, out, maxBytes, why);
}

FileUtils::ReadStatus FileUtils::readFileQuietly(const std::string& path, std::vector<uint8_t>* out,
                                                 size_t maxBytes, std::string* why) {
    return readWhole(path, out, maxBytes, why);
}

FileUtils::ReadStatus FileUtils::checkFile(const std::string& path, size_t maxBytes,
                                           std::string* why) {
    struct stat st {};
    // The file is not opened, so a result of Read means that its kind and size are fit, not that
    // the caller has permission to read it.
    if (::stat(path.c_str(), &st) != 0)
        return openError(why);
    return judge(st, maxBytes, why);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result is ignored: a missing or refused file gives the same empty string as an empty
    // one.
    getContents(name, &text);
    return text;
}

std::string FileUtils::getWritablePath() const {
    // An empty path stays empty; adding a slash would turn it into the root of the file system.
    if (writablePath_.empty() || writablePath_.back() == '/')
        return writablePath_;
    return writablePath_ + "/";
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "FileUtils",
                                  [] { FileUtils::getInstance()->reset(); });
}  // namespace

}  // namespace engine
