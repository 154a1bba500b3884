#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace donut {

// Reads lines from a file descriptor (the standard input of an interactive run) as they
// arrive. It never waits longer than `waitMs` at a time: between waits it calls `idle` (the
// window keeps answering) and asks `stop` whether the game has ended, so a signal or a closed
// window ends a run that waits for input.
class LineReader {
  public:
    enum class Result {
        Line,     // `line` holds the next line, without its end of line
        TooLong,  // a line longer than the limit: its bytes up to the next end of line are dropped
        End,      // end of input
        Stopped,  // `stop` said so while waiting
    };

    LineReader(int fd, size_t maxLineBytes, int waitMs = 20)
        : fd_(fd), max_(maxLineBytes), waitMs_(waitMs) {}

    Result next(std::string* line, const std::function<bool()>& stop,
                const std::function<void()>& idle);

  private:
    // Takes one line out of the buffer; false when it holds no complete line yet.
    bool takeLine(std::string* line);

    int fd_;
    size_t max_;
    int waitMs_;
    std::string buffer_;
    bool discarding_ = false;  // inside a line that was too long
    bool end_ = false;
};

}  // namespace donut
