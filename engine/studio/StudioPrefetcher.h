#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/json/JsonDocument.h"

namespace engine {

// Reads and parses studio files ahead of their use on a worker thread of its own, so that the
// frame loop only checks and keeps them. Files are given by name and full path; what the worker
// makes waits here until the frame loop takes it. The worker never logs and touches nothing
// shared but this object: a file it could not read or parse is dropped, and the loader reads it
// again the usual way, with its usual log line. The thread starts with the first file given and
// is joined by shutdown() or the destructor.
class StudioPrefetcher {
  public:
    struct Parsed {
        std::string path;  // the full path it was read from
        JsonDocument document;
    };

    StudioPrefetcher() = default;
    StudioPrefetcher(const StudioPrefetcher&) = delete;
    StudioPrefetcher& operator=(const StudioPrefetcher&) = delete;
    ~StudioPrefetcher();

    // Queues `file` (read from `path`); one already queued, in flight or parsed is not queued
    // again.
    void add(const std::string& file, const std::string& path);
    // The parsed text of `file`, without waiting: false when it was never given, failed, is still
    // queued (it is taken off the queue) or is being parsed now (the result is thrown away when
    // it comes).
    bool take(const std::string& file, Parsed* out);
    // The parsed file given first of those ready, and its name, without waiting; false when none
    // is ready. Files that failed are dropped on the way.
    bool takeParsed(std::string* file, Parsed* out);
    // Drops what is queued and what is parsed; a file in flight is finished and thrown away.
    void clear();
    // Stops and joins the worker; what is queued is dropped. Files given later start it again.
    void shutdown();

    // Blocks until nothing is queued or in flight: for tests, never the frame loop.
    void waitIdle();
    // Files queued, in flight or parsed and not taken.
    size_t pendingCount() const;

  private:
    enum class State { Queued, Parsing, Parsed, Failed };
    struct Slot {
        State state = State::Queued;
        unsigned long long order = 0;  // when it was given
        std::string path;
        Parsed parsed;
    };

    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stopping
    std::condition_variable done_;  // a file finished
    std::deque<std::string> queue_;
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
    std::thread thread_;
    size_t inFlight_ = 0;
    unsigned long long given_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
