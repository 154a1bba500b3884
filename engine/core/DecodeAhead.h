#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Files made into a `Result` ahead of their use, on a few worker threads of its own, so that the
// frame loop only has to take what was made. Files are given by full path; what the workers make
// waits here until the frame loop takes it (take) or drops it (clear). The workers run `decode`
// and touch nothing shared but this object; they never log: a file `decode` refuses is reported
// as failed (with what `decode` left in its result), and the caller says so or reads it again
// the usual way. The threads start with the first file given and are joined by shutdown() or the
// destructor, work in flight or not. A result dropped unused is destroyed where it is dropped:
// on the frame loop by clear(), on its worker when it was dropped while being made (before the
// worker counts the file done).
template <class Result>
class DecodeAhead {
  public:
    // Makes the file at `path` into `*out`; false when it could not.
    using Decode = std::function<bool(const std::string& path, Result* out)>;

    enum class Taken {
        NotFetched,  // never given, dropped, or still queued (taken back: the caller decodes it)
        Decoded,     // `out` holds the result
        Failed,      // the worker could not make it; `out` holds what `decode` left
    };

    // With 0 threads nothing is made ahead: files stay queued until taken back. `threadEnd`, if
    // given, runs on each worker as it ends (to let go of what a library keeps per thread).
    DecodeAhead(int threads, Decode decode, std::function<void()> threadEnd = {})
        : threadCount_(std::max(0, threads)),
          decode_(std::move(decode)),
          threadEnd_(std::move(threadEnd)) {}
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;
    ~DecodeAhead() { shutdown(); }

    // Queues the files; one already queued, in flight or made is not queued again. Nothing is
    // queued after shutdown().
    void add(const std::vector<std::string>& paths) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        bool queued = false;
        for (const std::string& path : paths) {
            if (path.empty() || slots_.count(path))
                continue;
            auto slot = std::make_shared<Slot>();
            slot->order = ++given_;
            slots_.emplace(path, std::move(slot));
            queue_.push_back(path);
            queued = true;
        }
        if (!queued)
            return;
        startLocked();
        wake_.notify_all();
    }

    // The result of `path`. Waits only when a worker is making that very file now (no longer
    // than making it here would take), unless told not to wait; a file still queued is taken off
    // the queue.
    Taken take(const std::string& path, Result* out) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto found = slots_.find(path);
        if (found == slots_.end())
            return Taken::NotFetched;
        std::shared_ptr<Slot> slot = found->second;
        slots_.erase(found);
        if (slot->state == State::Queued) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), path));
            return Taken::NotFetched;
        }
        if (slot->state == State::Decoding && !waitForInFlight_) {
            // Taken back: the worker's result is thrown away when it is made.
            slot->dropped = true;
            return Taken::NotFetched;
        }
        done_.wait(lock, [&] { return slot->state != State::Decoding; });
        *out = std::move(slot->result);
        return slot->state == State::Failed ? Taken::Failed : Taken::Decoded;
    }

    // Whether take() waits for a file that a worker is making now, or takes it back for the
    // caller to make. A page's frame loop runs on the browser's own thread, which must never wait
    // for a worker (the browser stalls while it does), so there it never waits.
    void setWaitForInFlight(bool wait) {
        std::lock_guard<std::mutex> lock(mutex_);
        waitForInFlight_ = wait;
    }

    // The result given first of those made, and its path, without waiting; false when none is
    // made yet. Files that failed stay for take().
    bool takeDecoded(std::string* path, Result* out) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto first = slots_.end();
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->second->state == State::Decoded &&
                (first == slots_.end() || it->second->order < first->second->order))
                first = it;
        }
        if (first == slots_.end())
            return false;
        *path = first->first;
        *out = std::move(first->second->result);
        slots_.erase(first);
        return true;
    }

    // Drops what is queued and what is made and not taken; files in flight are finished and
    // thrown away.
    void clear() {
        Slots dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        dropLocked(&dropped);
    }

    // Stops and joins the workers; what is queued is dropped.
    void shutdown() {
        Slots dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
            dropLocked(&dropped);
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    // Blocks until nothing is queued or in flight: for tests and benchmarks, never the frame loop.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return idleLocked(); });
    }
    // The same, for at most `most`; whether it is idle (benchmarks, never the frame loop).
    bool waitIdleFor(std::chrono::nanoseconds most) {
        std::unique_lock<std::mutex> lock(mutex_);
        return done_.wait_for(lock, most, [this] { return idleLocked(); });
    }

    // Files waiting to be taken (made or failed).
    size_t readyCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t ready = 0;
        for (const auto& [path, slot] : slots_)
            ready += slot->state == State::Decoded || slot->state == State::Failed;
        return ready;
    }

    // Files queued, being made or made and not taken: what takeDecoded() may still give.
    size_t pendingCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without workers what is queued is never made here.
        const bool decoding = threadCount_ > 0 && !stopping_;
        size_t pending = 0;
        for (const auto& [path, slot] : slots_)
            pending += slot->state == State::Decoding || slot->state == State::Decoded ||
                       (slot->state == State::Queued && decoding);
        return pending;
    }

    // Files the workers have made (or tried to) since this object was made.
    uint64_t decodeCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return decodes_;
    }

  private:
    enum class State { Queued, Decoding, Decoded, Failed };
    struct Slot {
        State state = State::Queued;
        uint64_t order = 0;    // when it was given
        bool dropped = false;  // by clear() or shutdown(), not by a take
        Result result{};
    };
    using Slots = std::unordered_map<std::string, std::shared_ptr<Slot>>;

    bool idleLocked() const {
        // Without workers (none asked for, or shut down) what is queued stays queued.
        return inFlight_ == 0 && (queue_.empty() || stopping_ || threads_.empty());
    }

    // Moves every slot into `dropped`, to be destroyed once the lock is let go.
    void dropLocked(Slots* dropped) {
        for (auto& [path, slot] : slots_)
            slot->dropped = true;
        dropped->swap(slots_);
    }

    void startLocked() {
        if (!threads_.empty() || threadCount_ == 0)
            return;
        threads_.reserve(static_cast<size_t>(threadCount_));
        for (int i = 0; i < threadCount_; ++i)
            threads_.emplace_back([this] {
                work();
                if (threadEnd_)
                    threadEnd_();
            });
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            const std::string path = std::move(queue_.front());
            queue_.pop_front();
            std::shared_ptr<Slot> slot = slots_.at(path);
            slot->state = State::Decoding;
            ++inFlight_;
            lock.unlock();

            Result result{};
            const bool ok = decode_(path, &result);

            lock.lock();
            if (slot->dropped) {
                // Dropped by clear() meanwhile: its result goes here, before the file counts as
                // done, and not under the lock (freeing it may wait on the result's owner).
                lock.unlock();
                result = Result{};
                lock.lock();
            } else {
                slot->result = std::move(result);
                slot->state = ok ? State::Decoded : State::Failed;
            }
            ++decodes_;
            --inFlight_;
            done_.notify_all();
        }
    }

    const int threadCount_;
    const Decode decode_;
    const std::function<void()> threadEnd_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stopping
    std::condition_variable done_;  // a file finished
    std::deque<std::string> queue_;
    Slots slots_;
    std::vector<std::thread> threads_;
    size_t inFlight_ = 0;
    uint64_t decodes_ = 0;
    uint64_t given_ = 0;
    bool stopping_ = false;
#ifdef __EMSCRIPTEN__
    bool waitForInFlight_ = false;
#else
    bool waitForInFlight_ = true;
#endif
};

}  // namespace engine
