#include "app/donut/LineWriter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace donut {

LineWriter::LineWriter(int fd, std::function<bool()> stop, std::function<void()> idle, int waitMs)
    : fd_(fd), stop_(std::move(stop)), idle_(std::move(idle)), waitMs_(waitMs) {}

bool LineWriter::write(const std::string& text) {
    // Non-blocking for this write only: the descriptor may be a terminal shared with the shell
    // and with standard error.
    const int flags = ::fcntl(fd_, F_GETFL);
    const bool blocking = flags >= 0 && !(flags & O_NONBLOCK);
    if (blocking)
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    bool written = true;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN) {
            written = false;  // the reader has gone
            break;
        }
        // The reader takes nothing for now: wait for room a little at a time.
        if (stop_()) {
            written = false;
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, waitMs_) == 0)
            idle_();
    }
    if (blocking)
        ::fcntl(fd_, F_SETFL, flags);
    return written;
}

}  // namespace donut
