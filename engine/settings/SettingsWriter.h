#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace engine {

// The settings store's writer: a thread of its own that puts the store's text on disk, so the
// frame loop never waits for the disk.
//
// `submit` hands over the whole text of the file and returns at once; the thread starts its write
// at once. A text handed over while a write is in progress waits, and a newer one replaces it: the
// next write carries every change made meanwhile, and the file on disk is never more than one
// write behind. Each write is crash-safe: the text goes to a temporary file of its own in the same
// folder ("<file>.tmp-" and a random part, created exclusively), which is fsynced, renamed over the
// file, and the folder is fsynced so that the rename lasts; a write that fails removes its
// temporary file. Several programs on one data folder (a second window, a test run beside play)
// therefore never share a temporary file: each write lands whole, and the last one renamed wins.
//
// While its temporary file has a name, the write holds an exclusive lock (flock) on it; the lock
// goes with the process. `removeStaleTemporaries` removes only the temporary files nobody holds
// that way: those of a program that died mid-write, never the one another live program is writing.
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

    // The prefix of the temporary files of `fileName` ("settings.json.tmp"; the random part
    // follows a '-').
    static std::string temporaryPrefix(const std::string& fileName);
    // Removes the temporary files of `fileName` in `folder` that no live write holds: left by a
    // program that was killed or crashed mid-write (the name without random part is that of
    // earlier versions). What is no regular file, and a file whose lock cannot be tried, is left
    // alone. Returns how many were removed.
    static size_t removeStaleTemporaries(const std::string& folder, const std::string& fileName);

  private:
    void startLocked();
    void run();
    // The crash-safe sequence; on failure `why` says what went wrong. On the writer thread.
    bool writeFile(const std::string& folder, const std::string& path, const std::string& text,
                   std::string* why);
    // Creates a temporary file of its own for `path`, locked; -1 when none can be made.
    int createTemporary(const std::string& path, std::string* temp, std::string* why);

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
    std::mt19937_64 names_;  // the random parts of temporary names; the writer thread's own
    bool seeded_ = false;
};

}  // namespace engine
