#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/settings/SettingsWriter.h"

namespace engine {

// The game's key-value settings: booleans and integers by text key, kept in one human-readable
// JSON file ("settings.json") in the data folder. Reads never touch the disk. Every change starts
// a write of the whole store at once, on the store's own writer thread (SettingsWriter), and
// returns without waiting for the disk; changes made while a write is in progress go together in
// the next write, so the file is never more than one write behind. `flush` waits for the disk.
//
// Every write is crash-safe: the whole store goes to a temporary file of its own in the same
// folder (a random name, created exclusively and locked while it is written), which is flushed to
// disk (fsync), renamed over the old file and followed by an fsync of the folder. A process killed
// at any moment leaves either the old file or the new one, never a mix; what it can lose is the
// changes whose write had not finished (those of the last few milliseconds). Several programs on
// one data folder each write whole files of their own values; the last write wins. `open` removes
// the temporary files that programs killed mid-write left (those no live write holds locked).
//
// A missing file gives the defaults. A file that was read but is not a JSON object (or is larger
// than kMaxFileBytes) gives the defaults too; it is kept aside as "settings.json.corrupt" (or
// ".corrupt-2", "-3" ... when that name is taken, so an earlier one is never overwritten) with one
// log line. A file that is there but cannot be read (no permission, an I/O error, a folder, a
// named pipe or a device in its place) is left exactly as it is: the run goes on with the
// defaults, keeps changes in memory only and never writes the file (one log line). The file is
// opened without blocking, so nothing in its place can stall the start. A write that fails keeps
// the value in memory and gives one log line, logged on the frame loop: at the next frame (a
// frame hook polls the writer while a write is pending), at the next change or at `flush`.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.json";
    // The game's few keys take well under a kilobyte; a file larger than this is no settings file.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // A store that is not backed by a file until `open` is called (values stay in memory).
    SettingsStore() = default;
    // Writes what was changed first and ends the writer thread.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The store of the running game.
    static SettingsStore* getInstance();

    // Binds the store to "settings.json" in `folder` (created when missing) and loads it,
    // dropping the values held so far (what was changed is written to the file it belongs to
    // first), and starts the writer thread when the file may be written. False when the file was
    // there but unusable (kept aside, or left alone when it could not be read) or the folder cannot
    // be made; the store still works with the defaults.
    bool open(const std::string& folder);
    // Writes what was changed, ends the writer thread, then forgets the file and every value:
    // for tests and the program's exit. Nothing is written after it until the next `open`.
    void close();
    // Blocks until every change made so far is on disk (or its write has failed, which is logged
    // here). True when the file now holds the store's values; false when the last write failed
    // or the store has no file to write (not open, or read-only).
    bool flush();
    const std::string& getFilePath() const { return path_; }

    // The stored value, or `fallback` when the key is missing or holds another type.
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Stores the value and starts writing the file; returns without waiting for the disk. True
    // when the write was handed over; false when the store has no file to write: not open, its
    // folder could not be made, or the file is left alone because it could not be read. Either
    // way the value is kept in memory. A write that fails later gives a log line.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    // Removes the key and starts writing the file (the same answer).
    bool deleteValueForKey(const std::string& key);

    // True while a write handed over has not finished.
    bool isWriting() const { return writer_.busy(); }
    // True while the writer thread runs: from an `open` whose file may be written (so that the
    // first change does not start it) to `close`.
    bool isWriterRunning() const { return writer_.running(); }
    // Runs on the frame loop once writes have landed on disk: in the frame after (or the `flush`,
    // `close` or change that sees it), once for any number of writes finished since the last
    // call, never for a failed one. The web build copies the data folder to the browser's
    // storage here (engine/settings/web); nothing else needs it.
    void setWrittenHook(std::function<void()> hook) { writtenHook_ = std::move(hook); }

    // Without waiting: true once every write handed over has landed or failed, and then says so
    // as the frame loop does (the failures logged, the written hook run). For a program's end
    // where nothing may wait (a page): asked once a frame until true.
    bool settle();

    // For tests: runs on the writer thread before each write (to hold one in progress).
    void setBeforeWriteForTesting(std::function<void()> hook) {
        writer_.setBeforeWrite(std::move(hook));
    }

  private:
    using Value = std::variant<bool, int>;

    bool load();
    bool write();
    void keepAside(const std::string& reason);
    // Logs the writes that failed since the last report (one line); on the frame loop.
    void reportFailures();
    // Runs the written hook when writes landed since it last ran; on the frame loop.
    void reportWritten();
    // Waits for the writes handed over, ends the writer thread and reports their failures.
    void finishWrites();
    std::string hookKey() const;

    std::string folder_;
    std::string path_;
    // Never write: the file is there but could not be read (never replace it), or its folder
    // could not be made.
    bool readOnly_ = false;
    std::map<std::string, Value> values_;
    SettingsWriter writer_;
    std::function<void()> writtenHook_;
    uint64_t writtenReported_ = 0;  // the writer's completed writes when the hook last ran
};

}  // namespace engine
