// The line writer on a pipe that its reader empties late or never: a stop ends the wait, a long
// line arrives whole once the reader reads on, and the descriptor is left blocking as it was (a
// terminal shared with the shell).
#include "app/donut/LineWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

// A blocking pipe of one page whose write end the test has filled.
struct FullPipe {
    int fds[2] = {-1, -1};
    int filled = 0;
    FullPipe() {
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        const std::string page(4096, '~');
        for (ssize_t n; (n = ::write(fds[1], page.data(), page.size())) > 0;)
            filled += int(n);
        ::fcntl(fds[1], F_SETFL, 0);
    }
    ~FullPipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::string drain() {
        std::string text;
        char chunk[1024];
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, size_t(n));
        return text;
    }
    bool blocking() const { return !(::fcntl(fds[1], F_GETFL) & O_NONBLOCK); }
};

TEST(LineWriter, AStopWhileTheReaderTakesNothingEndsTheWait) {
    FullPipe pipe;
    ASSERT_GT(pipe.filled, 0);
    int idles = 0;
    donut::LineWriter writer(
        pipe.fds[1], [&idles] { return idles >= 3; }, [&idles] { ++idles; }, 1);
    EXPECT_FALSE(writer.write("{\"level\": 1}\n"));
    EXPECT_EQ(idles, 3);
    EXPECT_TRUE(pipe.blocking());
}

TEST(LineWriter, ALineLongerThanThePipeArrivesWholeWhileTheReaderReadsOnLate) {
    FullPipe pipe;
    std::string got;
    int idles = 0;
    // The reader empties the pipe only every other wait.
    donut::LineWriter writer(
        pipe.fds[1], [] { return false; },
        [&] {
            if (++idles % 2 == 0)
                got += pipe.drain();
        },
        1);
    std::string line(20000, 'x');
    line += "\n";
    EXPECT_TRUE(writer.write(line));
    got += pipe.drain();
    EXPECT_GT(idles, 4);
    EXPECT_EQ(got, std::string(size_t(pipe.filled), '~') + line);
    EXPECT_TRUE(pipe.blocking());
}

TEST(LineWriter, AReaderThatHasGoneEndsTheWrite) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // As the program does: a reader that went away is an error of the write, not a signal.
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    bool idled = false;
    donut::LineWriter writer(
        fds[1], [] { return false; }, [&idled] { idled = true; });
    EXPECT_FALSE(writer.write("ok\n"));
    EXPECT_FALSE(idled);
    std::signal(SIGPIPE, before);
    ::close(fds[1]);
}

}  // namespace
