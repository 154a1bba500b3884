#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The faults found in one studio file, logged together once the file has been read (or its
// timeline started): the first kMaxLines one a line, the rest as one count ("147 more faults"),
// so that a damaged file costs the log a few lines however many of its nodes, members, tracks or
// key frames are broken. Only the lines that will be logged are kept.
class StudioFaults {
  public:
    static constexpr size_t kMaxLines = 20;

    // `file`: the name the lines give ("studio \"<file>\": ...").
    explicit StudioFaults(std::string file) : file_(std::move(file)) {}
    StudioFaults(const StudioFaults&) = delete;
    StudioFaults& operator=(const StudioFaults&) = delete;
    // Logs what was not reported yet.
    ~StudioFaults() { report(); }

    // One fault, in words that follow the file's name.
    void add(std::string text);
    // Every fault added so far.
    size_t count() const { return lines_.size() + more_; }
    // Logs the faults added since the last report (warnings) and forgets them.
    void report();

  private:
    std::string file_;
    std::vector<std::string> lines_;
    size_t more_ = 0;
};

}  // namespace engine
