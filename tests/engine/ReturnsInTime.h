#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace enginetest {

// Runs `work` in a child process that a watchdog alarm ends after `seconds`: true when the work
// came back by itself. For calls that must not block (a named pipe where a file should be), so
// that a fault fails the test instead of hanging it.
inline bool returnsInTime(const std::function<void()>& work, unsigned seconds = 20) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace enginetest
