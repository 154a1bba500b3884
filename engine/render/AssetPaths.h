#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where pictures, fonts, particles and sounds are looked up: the game's file utilities
// (FileUtils) seen from the drawing and audio layers — the asset root itself first, then the
// search paths in the order they were added. Absolute names are used as they stand.
class AssetPaths {
  public:
    // The folder that relative search paths and names are taken from ("" = current folder).
    static void setRoot(const std::string& folder);
    static const std::string& getRoot();
    // Search paths relative to the root (or absolute); later ones are tried after earlier ones.
    static void setSearchPaths(const std::vector<std::string>& paths);
    static void addSearchPath(const std::string& path);
    static const std::vector<std::string>& getSearchPaths();

    // The full path of the first existing regular file for `name`, or "" when there is none.
    static std::string resolve(const std::string& name);
    // Reads the whole file that `name` resolves to; false (and `out` empty) when there is none,
    // it cannot be read or it is larger than `maxBytes`. Nothing is logged: `why` (when given)
    // says in a few words what went wrong, for the caller's one log line.
    static bool readBytes(const std::string& name, std::vector<uint8_t>* out,
                          size_t maxBytes = kDefaultMaxBytes, std::string* why = nullptr);
    // Reads a file by its full path, with the same rules; anything but a regular file (a named
    // pipe, a device, a folder) is refused without being read from.
    static bool readFile(const std::string& path, std::vector<uint8_t>* out,
                         size_t maxBytes = kDefaultMaxBytes, std::string* why = nullptr);
    static constexpr size_t kDefaultMaxBytes = 64u << 20;
    // The folder part of a name ("a/b/c.png" → "a/"), "" for a bare name.
    static std::string directoryOf(const std::string& name);
};

}  // namespace engine
