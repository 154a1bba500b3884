#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The game's key-value settings: booleans and integers by text key, kept in one human-readable
// JSON file ("settings.json") in the data folder and written through at once on every change.
//
// Every write is crash-safe: the whole store goes to a temporary file in the same folder, which
// is flushed to disk (fsync), renamed over the old file and followed by an fsync of the folder.
// A process killed at any moment leaves either the old file or the new one, never a mix.
//
// A missing file gives the defaults. A file that was read but is not a JSON object (or is larger
// than kMaxFileBytes) gives the defaults too; it is kept aside as "settings.json.corrupt" (or
// ".corrupt-2", "-3" ... when that name is taken, so an earlier one is never overwritten) with one
// log line. A file that is there but cannot be read (no permission, an I/O error, a folder, a
// named pipe or a device in its place) is left exactly as it is: the run goes on with the
// defaults, keeps changes in memory only and never writes the file (one log line). The file is
// opened without blocking, so nothing in its place can stall the start. A write that fails keeps
// the value in memory and gives one log line.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.json";
    // The game's few keys take well under a kilobyte; a file larger than this is no settings file.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // A store that is not backed by a file until `open` is called (values stay in memory).
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The store of the running game.
    static SettingsStore* getInstance();

    // Binds the store to "settings.json" in `folder` (created when missing) and loads it,
    // dropping the values held so far. False when the file was there but unusable (kept aside, or
    // left alone when it could not be read) or the folder cannot be made; the store still works
    // with the defaults.
    bool open(const std::string& folder);
    // Forgets the file and every value: for tests.
    void close();
    const std::string& getFilePath() const { return path_; }

    // The stored value, or `fallback` when the key is missing or holds another type.
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Stores the value and writes the file at once. False when the file could not be written
    // (the value is kept in memory all the same).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    // Removes the key and writes the file.
    bool deleteValueForKey(const std::string& key);

  private:
    using Value = std::variant<bool, int>;

    bool load();
    bool write();
    void keepAside(const std::string& reason);

    std::string folder_;
    std::string path_;
    bool readOnly_ = false;  // the file is there but could not be read: never replace it
    std::map<std::string, Value> values_;
};

}  // namespace engine
