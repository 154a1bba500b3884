#include "engine/settings/SettingsWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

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

bool SettingsWriter::writeFile(const std::string& folder, const std::string& path,
                               const std::string& text, std::string* why) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = failure("cannot write", temp);
        return false;
    }
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        *why = failure("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        *why = failure("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is on disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
