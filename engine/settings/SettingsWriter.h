#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// The settings store's writer: a thread of its own that puts the store's text on disk, so the
// frame loop never waits for the disk.
//
// `submit` hands over the whole text of the file and returns at once; the thread starts its write
// at once. A text handed over while a write is in progress waits, and a newer one replaces it: the
// next write carries every change made meanwhile, and the file on disk is never more than one
// write behind. Each write is crash-safe: the text goes to "<file>.tmp" in the same folder, which
// is fsynced, renamed over the file, and the folder is fsynced so that the rename lasts.
//
// The thread touches nothing but this object and the files. It never logs: a failed write is
// kept here (`takeFailures`) for the caller to report.
class SettingsWriter {
  public:
    SettingsWriter() = default;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;
    // Waits for the writes handed over and ends the thread.
    ~SettingsWriter();

    // Starts the thread if it is not running: a thread started by the first change would cost
    // that change's frame a millisecond or more.
    void start();
    // True while the thread runs.
    bool running() const;
    // Hands over the text of the file `path` in `folder` to be written; starts the thread if
    // it is not running.
    void submit(const std::string& folder, const std::string& path, std::string text);
    // Blocks until every text handed over is written or has failed.
    void wait();
    // Waits, then ends the thread (a later `submit` starts a new one) and forgets how the latest
    // write went (the failures not taken yet stay).
    void stop();
    // True while a text waits or is being written.
    bool busy() const;

    // The writes that failed since the last call: their number, and why the latest one failed.
    size_t takeFailures(std::string* latest);
    // True when the latest write failed (false before any write and after `stop`).
    bool lastWriteFailed() const;
    // The writes that reached the disk since the writer was made (never goes down).
    uint64_t completedWrites() const;

    // For tests: runs on the writer thread before each write (to hold a write in progress).
    void setBeforeWrite(std::function<void()> hook);

  private:
    void startLocked();
    void run();
    // The crash-safe sequence; on failure `why` says what went wrong.
    static bool writeFile(const std::string& folder, const std::string& path,
                          const std::string& text, std::string* why);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a text handed over, or stopping
    std::condition_variable idle_;  // a write finished
    std::thread thread_;
    bool stopping_ = false;
    bool waiting_ = false;  // `folder_`, `path_`, `text_` hold a text not yet taken
    bool writing_ = false;
    std::string folder_, path_, text_;
    size_t failures_ = 0;
    uint64_t completed_ = 0;
    std::string lastFailure_;
    bool lastFailed_ = false;
    std::function<void()> beforeWrite_;
};

}  // namespace engine
