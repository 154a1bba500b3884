#include "engine/settings/SettingsWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Writes all of `data` to `fd`, retrying after signals and short writes.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads errno, so it has to run before clean-up calls such as close or unlink, which may overwrite
// it.
std::string failure(const char* what, const std::string& path) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

SettingsWriter::~SettingsWriter() {
    stop();
}

void SettingsWriter::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    startLocked();
}

void SettingsWriter::startLocked() {
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }
}

bool SettingsWriter::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.joinable();
}

void SettingsWriter::submit(const std::string& folder, const std::string& path, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = folder;
    path_ = path;
    text_ = std::move(text);
    waiting_ = true;
    startLocked();
    wake_.notify_one();
}

void SettingsWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void SettingsWriter::stop() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });
        stopping_ = true;
        wake_.notify_one();
    }
    // Joined without the mutex, because the thread needs it to leave its wait and see `stopping_`;
    // holding it here would deadlock.
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    lastFailed_ = false;
}

bool SettingsWriter::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ || writing_;
}

size_t SettingsWriter::takeFailures(std::string* latest) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = std::exchange(failures_, 0);
    if (latest)
        *latest = lastFailure_;
    return n;
}

bool SettingsWriter::lastWriteFailed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFailed_;
}

uint64_t SettingsWriter::completedWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completed_;
}

void SettingsWriter::setBeforeWrite(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeWrite_ = std::move(hook);
}

void SettingsWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;  // stopping, with nothing left to write
        const std::string folder = std::move(folder_);
        const std::string path = std::move(path_);
        const std::string text = std::move(text_);
        const std::function<void()> before = beforeWrite_;
        waiting_ = false;
        writing_ = true;
        lock.unlock();
        if (before)
            before();
        std::string why;
        const bool ok = writeFile(folder, path, text, &why);
        lock.lock();
        writing_ = false;
        lastFailed_ = !ok;
        if (ok) {
            ++completed_;
        } else {
            ++failures_;
            lastFailure_ = why;
        }
        idle_.notify_all();
    }
}

std::string SettingsWriter::temporaryPrefix(const std::string& fileName) {
    return fileName + ".tmp";
}

int SettingsWriter::createTemporary(const std::string& path, std::string* temp, std::string* why) {
    if (!seeded_) {
        std::random_device device;
        names_.seed((uint64_t(device()) << 32) ^ device() ^ uint64_t(::getpid()));
        seeded_ = true;
    }
    // A name taken (by another program) is tried again with another random part, and so is a file
    // that a cleaner removed between its creation and the lock (it has no name any more).
    for (int attempt = 0; attempt < 16; ++attempt) {
        char part[24];
        std::snprintf(part, sizeof part, "-%012llx",
                      static_cast<unsigned long long>(names_() & 0xFFFFFFFFFFFFull));
        *temp = path + ".tmp" + part;
        const int fd =
            ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *why = failure("cannot write", *temp);
            return -1;
        }
        // The lock says "a live write" to a program cleaning the folder; a file system without
        // locks still gets its write (it only cannot tell a live temporary file from a stale one).
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    *why = "cannot write \"" + *temp + "\": no free temporary name";
    return -1;
}

bool SettingsWriter::writeFile(const std::string& folder, const std::string& path,
                               const std::string& text, std::string* why) {
    std::string temp;
    const int fd = createTemporary(path, &temp, why);
    if (fd < 0)
        return false;
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        *why = failure("cannot write", temp);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    // The file stays locked until it has become the settings file.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        *why = failure("cannot replace", path);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    // The rename itself is only durable once the folder is on disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

size_t SettingsWriter::removeStaleTemporaries(const std::string& folder,
                                              const std::string& fileName) {
    const std::string prefix = temporaryPrefix(fileName);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == prefix || (name.size() > prefix.size() + 1 && name.starts_with(prefix + "-")))
            names.push_back(name);
    }
    ::closedir(dir);
    size_t removed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat now {};
        // Unlocked is stale: the lock of a live write is held from before its file is written
        // to after the file was renamed away. The name must still be this file when it goes (a
        // write that just finished has turned it into the settings file).
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 &&
            now.st_dev == held.st_dev && now.st_ino == held.st_ino && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace engine
