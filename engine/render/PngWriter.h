#pragma once

#include <functional>
#include <string>

namespace engine {

class Image;

// Writes PNG files off the frame loop: the pixels are copied, encoded and written (temporary
// file, then rename) on a worker thread, and `done(ok)` runs on the game thread in a later frame.
class PngWriter {
  public:
    static void writeAsync(const Image& image, const std::string& path,
                           std::function<void(bool)> done = {});
    // Jobs not yet reported (for tests and shut-down).
    static size_t pending();
    // Completes the pictures still being read back, waits for every job and runs their
    // call-backs; for shut-down and tests only.
    static void finishAll();
};

}  // namespace engine
