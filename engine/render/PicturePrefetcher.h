#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

// Reads and decodes PNG files ahead of their use on a few worker threads of its own, so that the
// frame loop only has to upload them. Files are given by full path; what the workers make waits
// here until the frame loop takes it (take) or drops it (clear). The workers never log and touch
// nothing shared but this object: a file they could not read or decode is reported as failed,
// and the caller reads it again the usual way, with its usual log line. The threads start with
// the first file given and are joined by shutdown() or the destructor, work in flight or not.
class PicturePrefetcher {
  public:
    static constexpr int kThreads = 3;

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;  // RGBA, rows top first
    };

    enum class Taken {
        NotFetched,  // never given, dropped, or still queued (taken back: the caller decodes it)
        Decoded,     // `out` holds the pixels
        Failed,      // the worker could not read or decode it
    };

    // With 0 threads nothing is decoded ahead: files stay queued until taken back.
    explicit PicturePrefetcher(int threads = kThreads);
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;
    ~PicturePrefetcher();

    // Queues the files for decoding; one already queued, in flight or decoded is not queued
    // again. Nothing is queued after shutdown().
    void add(const std::vector<std::string>& paths);
    // The pixels of `path`. Waits only when a worker is decoding that very file now (no longer
    // than decoding it here would take); a file still queued is taken off the queue.
    Taken take(const std::string& path, Picture* out);
    // The decoded picture given first of those ready, and its path, without waiting; false when
    // none is decoded yet. Files that failed stay for take().
    bool takeDecoded(std::string* path, Picture* out);
    // Drops what is queued and what is decoded and not taken; files in flight are finished and
    // thrown away.
    void clear();
    // Stops and joins the workers; what is queued is dropped.
    void shutdown();

    // Blocks until nothing is queued or in flight: for tests and benchmarks, never the frame loop.
    void waitIdle();
    // Files waiting to be taken (decoded or failed).
    size_t readyCount() const;
    // Files queued, being decoded or decoded and not taken: what takeDecoded() may still give.
    size_t pendingCount() const;
    // Files the workers have decoded (or tried to) since this object was made.
    uint64_t decodeCount() const;

  private:
    enum class State { Queued, Decoding, Decoded, Failed };
    struct Slot {
        State state = State::Queued;
        uint64_t order = 0;  // when it was given
        Picture picture;
    };

    void startLocked();
    void work();

    const int threadCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stopping
    std::condition_variable done_;  // a file finished
    std::deque<std::string> queue_;
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
    std::vector<std::thread> threads_;
    size_t inFlight_ = 0;
    uint64_t decodes_ = 0;
    uint64_t given_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
