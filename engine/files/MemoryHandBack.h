#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Hands the memory freed so far back to the system (ProcessMemory::releaseFreedMemory) on a
// worker thread of its own, so that the frame loop never waits for it: a purge at a change of
// screen asks for it and goes on. One hand-back runs at a time; requests made while one runs are
// folded into one more after it (which then sees everything they freed). The thread starts with
// the first request and is joined by the destructor, which lets a hand-back in flight finish.
// The worker touches nothing but this object and never logs.
class MemoryHandBack {
  public:
    // `release` is the work (the C library's hand-back unless a test gives its own).
    explicit MemoryHandBack(std::function<void()> release = {});
    MemoryHandBack(const MemoryHandBack&) = delete;
    MemoryHandBack& operator=(const MemoryHandBack&) = delete;
    ~MemoryHandBack();

    // Asks for a hand-back; returns at once.
    void request();
    // Blocks until nothing is asked for or running: for tests and measurements, never the frame
    // loop.
    void waitIdle();
    // Hand-backs finished so far.
    uint64_t releaseCount() const;

  private:
    void work();

    std::function<void()> release_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // asked for, or stopping
    std::condition_variable idle_;  // a hand-back finished
    std::thread thread_;
    bool asked_ = false;
    bool running_ = false;
    bool stopping_ = false;
    uint64_t releases_ = 0;
};

}  // namespace engine
