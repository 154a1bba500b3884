#pragma once

#include <functional>
#include <string>

namespace donut {

// Writes lines to a file descriptor (the replies of an interactive run, the summary lines of
// autoplay and the monkey on standard output) without ever blocking on it: while its reader
// takes nothing, a line waits for room at most `waitMs` at a time, calling `idle` (the window
// keeps answering) and asking `stop` whether the game has ended between waits, so a signal or
// a closed window ends a run whose reader stopped reading. A line is written with one call
// where the descriptor allows it; into a pipe a line of up to PIPE_BUF bytes (4096 on Linux)
// then arrives whole or not at all, even when the game stops while it waits.
class LineWriter {
  public:
    LineWriter(int fd, std::function<bool()> stop, std::function<void()> idle, int waitMs = 20);

    // Writes all of `text`; false once the reader has gone (or the descriptor cannot be
    // written) or the game stopped while the text waited for room.
    bool write(const std::string& text);

  private:
    int fd_;
    std::function<bool()> stop_;
    std::function<void()> idle_;
    int waitMs_;
};

}  // namespace donut
