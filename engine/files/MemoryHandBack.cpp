/*
 * Runs a release function on a worker that callers steer only through flags guarded by mutex_:
 * wake_ tells the worker of a request or the end, idle_ tells waitIdle() that a pass is done.
 */
#include "engine/files/MemoryHandBack.h"

#include "engine/files/ProcessMemory.h"

namespace engine {

MemoryHandBack::MemoryHandBack(std::function<void()> release)
    : release_(release ? std::move(release) : [] { ProcessMemory::trimFreedMemory(); }) {}

MemoryHandBack::~MemoryHandBack() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void MemoryHandBack::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_)
        return;
    asked_ = true;
    if (!thread_.joinable())
        thread_ = std::thread([this] { work(); });
    wake_.notify_one();
}

void MemoryHandBack::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || asked_; });
        if (stopping_)
            return;
        // Cleared before the release runs, so a request arriving meanwhile sets it again and gets
        // its own pass.
        asked_ = false;
        running_ = true;
        lock.unlock();
        release_();
        lock.lock();
        running_ = false;
        ++releases_;
        idle_.notify_all();
    }
}

void MemoryHandBack::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (!asked_ && !running_) || stopping_; });
}

uint64_t MemoryHandBack::releaseCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return releases_;
}

}  // namespace engine
