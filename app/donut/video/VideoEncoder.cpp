/*
 * Feeds queued pictures to an ffmpeg child process and decides at the end whether the video is
 * whole. The order of calls is start, addFrame for each frame, then finish, which also leaves the
 * object not running. Both pipes are non-blocking on this side, so one thread can serve them in
 * turn: write empties the queue into one, and readErrors collects ffmpeg's lines from the other.
 * Trouble met on the way is only noted, in `failure_` and `firstError_`, and finish turns it into
 * the result.
 */
#include "app/donut/video/VideoEncoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "app/donut/video/Mp4Check.h"
#include "engine/core/Log.h"

extern char** environ;

namespace donut {

namespace {

// The longest wait between two looks at `stop` while finishing.
constexpr double kSliceSeconds = 0.02;
// ffmpeg's lines past these are cut, or counted without being logged.
constexpr size_t kMaxLineBytes = 500;
constexpr uint64_t kLoggedLines = 20;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The -1 makes a second call harmless and ends the loops that run while the descriptor is open.
void closeFd(int* fd) {
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

}  // namespace

VideoEncoder::VideoEncoder(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

// With no `stop` to ask, this waits for as long as ffmpeg needs to write the rest.
VideoEncoder::~VideoEncoder() {
    std::string ignored;
    if (running())
        finish(&ignored);
}

std::vector<std::string> VideoEncoder::ffmpegArguments(int width, int height, int fps, int outWidth,
                                                       int outHeight, const std::string& path) {
    // ffmpeg applies options to the next file named, so those for the raw input stand before "-i"
    // and those for the output after it. Raw video has no header: size, pixel format and rate must
    // be told.
    std::vector<std::string> args = {"ffmpeg",
                                     "-hide_banner",
                                     "-nostdin",
                                     "-nostats",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "rgba",
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(fps),
                                     "-i",
                                     "pipe:0"};
    if (outWidth != width || outHeight != height)
        args.insert(args.end(),
                    {"-vf", "scale=" + std::to_string(outWidth) + ":" + std::to_string(outHeight)});
    // The "file:" prefix keeps a path with a colon in it from being read as a protocol name.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart", "-f", "mp4", "file:" + path});
    return args;
}

bool VideoEncoder::start(int width, int height, int fps, int outWidth, int outHeight,
                         const std::string& path, std::string* error) {
    int inFds[2], errFds[2];
    // O_CLOEXEC keeps these descriptors out of child processes, apart from the copies made with
    // dup2 below. If ffmpeg held the writing end of its own input, it would never see that input
    // end.
    if (::pipe2(inFds, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(errFds, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        ::close(inFds[0]);
        ::close(inFds[1]);
        return false;
    }
    // A bigger pipe lets a whole part of a picture go at once.
    ::fcntl(inFds[1], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
    const std::vector<std::string> args =
        ffmpegArguments(width, height, fps, outWidth, outHeight, path);
    std::vector<char*> argv;
    // `argv` points into the strings of `args`, which must stay unchanged until the spawn has
    // returned.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error comes back as the return value and not in errno, hence strerror(spawned) below.
    const int spawned = ::posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    // The child has its own copies by now. The parent must drop its writing end of the error pipe,
    // or readErrors would never see the end of it.
    posix_spawn_file_actions_destroy(&actions);
    ::close(inFds[0]);
    ::close(errFds[1]);
    if (spawned != 0) {
        ::close(inFds[1]);
        ::close(errFds[0]);
        *error = std::string("ffmpeg cannot be started: ") + std::strerror(spawned) +
                 " (Debian's ffmpeg package, tools/debian-packages.txt)";
        return false;
    }
    // The members are set only once the spawn has worked, so running() stays false after a failed
    // start.
    path_ = path;
    pid_ = pid;
    fd_ = inFds[1];
    errFd_ = errFds[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(errFd_, F_SETFL, ::fcntl(errFd_, F_GETFL) | O_NONBLOCK);
    // Four bytes a pixel: 540 × 960 gives 2,073,600. addFrame refuses a picture of any other size.
    pictureBytes_ = size_t(width) * size_t(height) * 4;
    return true;
}

// A deadline of now, as pump gives, still writes for as long as the pipe takes bytes and only
// leaves out the waiting.
void VideoEncoder::write(double deadline, bool untilEmpty) {
    while (fd_ >= 0 && !queue_.empty() && (untilEmpty || !queue_.hasRoom())) {
        size_t size = 0;
        const uint8_t* bytes = queue_.pending(&size);
        const ssize_t n = ::write(fd_, bytes, size);
        if (n > 0) {
            // A write may take just part of a picture; the queue remembers where it stopped.
            queue_.consumed(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Any error but a full pipe is final. Closing the descriptor makes later addFrame calls
        // return at once, and finish reports the reason.
        if (n < 0 && errno != EAGAIN) {
            failure_ = std::string("ffmpeg stopped reading: ") + std::strerror(errno);
            closeFd(&fd_);
            return;
        }
        const double left = deadline - clock_();
        if (left <= 0)
            return;
        // Rounded up, because 0.4 ms cut down to 0 would make poll return at once and the loop
        // spin until the deadline.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, int(std::ceil(left * 1000)));
    }
}

// Reads until the pipe is empty or closed, and never waits. Chunks need not end with a line:
// "ab\ncd" reports "ab" and keeps "cd" in `errorText_` for the next read.
void VideoEncoder::readErrors() {
    while (errFd_ >= 0) {
        char chunk[4096];
        const ssize_t n = ::read(errFd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            // ffmpeg has closed it (it is ending): a last line without its end of line too.
            errorLine(errorText_);
            errorText_.clear();
            closeFd(&errFd_);
            return;
        }
        errorText_.append(chunk, size_t(n));
        for (size_t newline; (newline = errorText_.find('\n')) != std::string::npos;) {
            errorLine(errorText_.substr(0, newline));
            errorText_.erase(0, newline + 1);
        }
        if (errorText_.size() > kMaxLineBytes) {
            errorLine(errorText_);  // an endless line: what came of it counts
            errorText_.clear();
        }
    }
}

// A line with nothing but spaces and carriage returns is dropped before it counts, since one
// counted line is enough to make finish fail.
void VideoEncoder::errorLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.empty())
        return;
    if (line.size() > kMaxLineBytes)
        line.resize(kMaxLineBytes);
    // Lines past the twentieth are still counted, as finish names how many there were.
    if (++errorLines_ <= kLoggedLines)
        ENGINE_LOG_WARN("ffmpeg: %s", line.c_str());
    if (firstError_.empty())
        firstError_ = std::move(line);
}

void VideoEncoder::pump() {
    write(clock_(), true);
    readErrors();
}

// Once past the first check, each call queues exactly one frame: a new picture, a repeat or a
// black one. That is what keeps the video as long as the run.
void VideoEncoder::addFrame(const std::function<bool(std::vector<uint8_t>*)>& capture,
                            double budgetSeconds) {
    if (!running() || fd_ < 0)
        return;  // ffmpeg has gone: finish says why
    pump();
    // pump has already written what it could without waiting; only a queue that is still full
    // costs time from the budget.
    if (!queue_.hasRoom())
        write(clock_() + budgetSeconds, false);
    if (queue_.hasRoom()) {
        std::vector<uint8_t> picture;
        if (capture(&picture) && picture.size() == pictureBytes_) {
            queue_.push(std::move(picture));
            return;
        }
        // The frame is filled in below all the same, but this reason makes finish return false. An
        // earlier reason is kept.
        if (failure_.empty())
            failure_ = "a frame could not be read back";
    }
    if (!queue_.repeat()) {
        // Nothing to repeat yet: a black first picture keeps the length.
        queue_.push(std::vector<uint8_t>(pictureBytes_, 0));
    }
}

int VideoEncoder::waitForEnd(const std::function<bool()>& stop, bool* stopped) {
    // Infinity is never reached, so SIGKILL is out of the question until a stop sets a real time.
    double killAt = INFINITY;
    if (*stopped) {
        ::kill(pid_, SIGTERM);
        killAt = clock_() + kGraceSeconds;
    }
    while (true) {
        int status = 0;
        // WNOHANG gives 0 while ffmpeg still runs, and the loop goes on to its other checks.
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_)
            return status;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (!*stopped && stop && stop()) {
            *stopped = true;
            ::kill(pid_, SIGTERM);
            killAt = clock_() + kGraceSeconds;
        }
        // With the stop seen at 10.0, this holds from 10.3 on, at the first look after that.
        if (clock_() >= killAt) {
            ::kill(pid_, SIGKILL);
            // Nothing can hold off SIGKILL, so a blocking wait will do here; it also collects the
            // dead process.
            while (::waitpid(pid_, &status, 0) < 0) {
                if (errno != EINTR)
                    return -1;
            }
            return status;
        }
        // Reading must go on during the wait: ffmpeg would block on a full error pipe and never
        // end. Once that pipe is closed, the poll below is a plain sleep of 20 ms.
        readErrors();
        // Wakes for ffmpeg's next words, or after a slice.
        pollfd p{errFd_, POLLIN, 0};
        ::poll(&p, errFd_ >= 0 ? 1 : 0, int(kSliceSeconds * 1000));
    }
}

// The steps depend on their order: write the rest, close the input, wait for the end, read the
// last lines, and only then judge.
bool VideoEncoder::finish(std::string* error, const std::function<bool()>& stop) {
    if (!running()) {
        *error = "ffmpeg was not started";
        return false;
    }
    bool stopped = false;
    // The rest of the pictures, a slice at a time so that a stop is seen between them.
    while (fd_ >= 0 && !queue_.empty() && !stopped) {
        stopped = stop && stop();
        if (!stopped) {
            write(clock_() + kSliceSeconds, true);
            readErrors();
        }
    }
    closeFd(&fd_);  // the end of its input: ffmpeg writes the end of the file
    const int status = waitForEnd(stop, &stopped);
    // The process has been waited for and its number may be used again, so it must not be
    // signalled any more. The destructor also sees that nothing runs.
    pid_ = -1;
    // What ffmpeg wrote just before it ended may still be in the pipe.
    readErrors();
    if (!errorText_.empty())
        errorLine(errorText_);
    errorText_.clear();
    closeFd(&errFd_);
    // Asked first, because an ffmpeg told to stop may also write errors or end with a bad status.
    // Its own words come next, ahead of `failure_`, since a broken pipe is often just the result
    // of what they report.
    if (stopped) {
        *error = "stopped before ffmpeg had finished: the video is not whole";
        return false;
    }
    if (!firstError_.empty()) {
        *error = "ffmpeg reported an error: " + firstError_;
        if (errorLines_ > 1)
            *error += " (and " + std::to_string(errorLines_ - 1) + " more lines)";
        return false;
    }
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    if (status < 0) {
        *error = "the end of ffmpeg could not be seen";
        return false;
    }
    // An end by signal is given as 128 plus its number, as shells do: SIGKILL, 9, shows as 137.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "ffmpeg failed (status " +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
                 ")";
        return false;
    }
    std::string why;
    if (!checkMp4File(path_, &why)) {
        *error = "ffmpeg ended well, yet the file is not a whole MP4: " + why;
        return false;
    }
    return true;
}

}  // namespace donut
