#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/LogLevel.h"

namespace engine {

// Folds repeats of one log line. The first time a text comes it is written and a window of
// kWindowSeconds opens for it; the same text again inside the window is only counted. When the
// window ends with repeats counted, one count line takes their place ("<text> … 60 more in the
// last 10 s") and a new window opens at once, so that a line repeated for minutes costs the log
// one line every 10 s; a window that ends without repeats is forgotten, and the text's next
// coming is written in full. Texts are told apart by their whole formatted text; different texts
// never hide each other.
//
// Time is whatever the caller says it is (seconds, only growing): the log passes its own clock,
// which the frame driver moves on with each frame's dt, so tests drive it by hand. Not
// thread-safe: the log holds its lock around every call.
class LogRepeats {
  public:
    static constexpr double kWindowSeconds = 10;
    // Texts watched at once; past it the counts are told early and the texts forgotten.
    static constexpr size_t kMaxTracked = 256;

    using Emit = std::function<void(LogLevel, const std::string&)>;

    // Whether `text` is to be written now (false: counted as a repeat). The count lines of the
    // windows that ended by `now` go to `emit` first.
    bool admit(double now, LogLevel level, const std::string& text, const Emit& emit);
    // Writes the count lines of the windows that ended by `now`.
    void expire(double now, const Emit& emit);
    // Writes every count not told yet (saying how long its window ran until `now`) and forgets
    // every text: at the program's exit, or before the log changes where it writes.
    void flush(double now, const Emit& emit);
    // Forgets every text and count without writing anything (the reset for tests).
    void clear();

    size_t trackedCount() const { return watched_.size(); }

  private:
    struct Watch {
        double start = 0;
        LogLevel level = LogLevel::Info;
        size_t repeats = 0;
    };
    static std::string countLine(const std::string& text, size_t repeats, double seconds);
    // The count lines of several texts go out in the order their windows opened.
    static void inOrder(std::vector<std::pair<const std::string*, Watch*>>* lines);

    std::unordered_map<std::string, Watch> watched_;
    // The earliest end of a window, so that most calls look at no window at all.
    double nextEnd_ = 0;
};

}  // namespace engine
