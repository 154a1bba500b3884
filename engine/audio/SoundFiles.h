#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace engine {

// How a sound engine finds its files: an asset name resolved through the asset search paths and
// checked (a regular file, within the size its kind allows), with each file's trouble logged
// once for the engine that asks.
class SoundFiles {
  public:
    // The full path of `file`; "" (one line for the file) when it is missing, no regular file
    // or larger than `maxBytes`.
    std::string resolve(const std::string& file, size_t maxBytes);
    // True the first time a trouble of `file` is to be logged (by resolve() or the engine).
    bool firstReport(const std::string& file) { return reported_.insert(file).second; }

  private:
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
