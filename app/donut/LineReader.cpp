/*
 * Turns the byte stream of a file descriptor into lines. Each call to next first serves what
 * buffer_ already holds; only when no full line is there does it ask stop, poll and read another
 * chunk. The flags discarding_ and end_ outlive a call, so skipping an overlong line can go on
 * into the next one.
 */
#include "app/donut/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace donut {

bool LineReader::takeLine(std::string* line) {
    const size_t newline = buffer_.find('\n');
    if (newline == std::string::npos)
        return false;
    line->assign(buffer_, 0, newline);
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    buffer_.erase(0, newline + 1);
    return true;
}

LineReader::Result LineReader::next(std::string* line, const std::function<bool()>& stop,
                                    const std::function<void()>& idle) {
    while (true) {
        if (discarding_) {
            const size_t newline = buffer_.find('\n');
            if (newline == std::string::npos) {
                buffer_.clear();
            } else {
                buffer_.erase(0, newline + 1);
                discarding_ = false;
            }
        }
        if (!discarding_) {
            if (takeLine(line)) {
                // This line has already left the buffer whole, so nothing remains to be discarded.
                if (line->size() > max_)
                    return Result::TooLong;
                return Result::Line;
            }
            // Over the limit with no newline in sight: dropping the bytes now keeps the buffer
            // from growing with the line.
            if (buffer_.size() > max_) {
                buffer_.clear();
                discarding_ = true;
                return Result::TooLong;
            }
        }
        if (end_) {
            if (discarding_ || buffer_.empty())
                return Result::End;
            line->swap(buffer_);  // a last line without an end of line
            buffer_.clear();
            return Result::Line;
        }
        if (stop && stop())
            return Result::Stopped;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs_);
        if (ready < 0 && errno != EINTR) {
            end_ = true;
            continue;
        }
        // A signal that interrupts poll is handled like a timeout, so stop is asked again soon.
        if (ready <= 0) {
            if (idle)
                idle();
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            end_ = true;
        else
            buffer_.append(chunk, size_t(n));
    }
}

}  // namespace donut
