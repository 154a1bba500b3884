/*
 * Runs ffmpeg as a child process and feeds it raw pictures through a pipe that does not block
 * while frames are being added. Each frame first drains what the pipe takes, then queues a new
 * picture or, without room, a repeat of the last one. The first failure is kept in failure_ and
 * reported by finish, which closes the pipe before it waits for the child. A positive pid_ marks a
 * child still to be collected, even when fd_ is already closed.
 */
#include "app/donut/video/VideoEncoder.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

extern char** environ;

namespace donut {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

VideoEncoder::VideoEncoder(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

// May block until ffmpeg has taken the remaining frames and ended; the result is dropped.
VideoEncoder::~VideoEncoder() {
    std::string ignored;
    if (running())
        finish(&ignored);
}

std::vector<std::string> VideoEncoder::ffmpegArguments(int width, int height, int fps, int outWidth,
                                                       int outHeight, const std::string& path) {
    std::vector<std::string> args = {
        "ffmpeg",   "-hide_banner",
        "-nostdin", "-loglevel",
        "error",    "-y",
        "-f",       "rawvideo",
        "-pix_fmt", "rgba",
        "-s",       std::to_string(width) + "x" + std::to_string(height),
        "-r",       std::to_string(fps),
        "-i",       "pipe:0"};
    if (outWidth != width || outHeight != height)
        args.insert(args.end(),
                    {"-vf", "scale=" + std::to_string(outWidth) + ":" + std::to_string(outHeight)});
    // The "file:" prefix makes ffmpeg take the path as a file name even when it contains a colon,
    // which could otherwise read as a protocol.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart", "-f", "mp4", "file:" + path});
    return args;
}

bool VideoEncoder::start(int width, int height, int fps, int outWidth, int outHeight,
                         const std::string& path, std::string* error) {
    int pipeFds[2];
    // Close-on-exec keeps the write end out of the child: if ffmpeg held a copy of it, it would
    // never see the end of its input. The dup2 below gives the child its read end as stdin,
    // without that flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // A bigger pipe lets a whole part of a picture go at once.
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::vector<std::string> args =
        ffmpegArguments(width, height, fps, outWidth, outHeight, path);
    // The pointers lead into the strings of `args`, which must stay alive and unchanged until the
    // spawn returns.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    // posix_spawnp returns its error number instead of setting errno.
    if (spawned != 0) {
        ::close(pipeFds[1]);
        *error = std::string("ffmpeg cannot be started: ") + std::strerror(spawned) +
                 " (Debian's ffmpeg package, tools/debian-packages.txt)";
        return false;
    }
    pid_ = pid;
    fd_ = pipeFds[1];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // Four bytes per RGBA pixel: 540 × 960 gives 2,073,600. addFrame rejects captures of any other
    // size.
    pictureBytes_ = size_t(width) * size_t(height) * 4;
    return true;
}

void VideoEncoder::write(double deadline, bool untilEmpty) {
    // Without `untilEmpty` this stops as soon as finishing a picture makes room, leaving the other
    // frames queued.
    while (fd_ >= 0 && !queue_.empty() && (untilEmpty || !queue_.hasRoom())) {
        size_t size = 0;
        const uint8_t* bytes = queue_.pending(&size);
        const ssize_t n = ::write(fd_, bytes, size);
        if (n > 0) {
            queue_.consumed(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Only fd_ is given up here; pid_ stays set, so finish can still collect the child and
        // report this failure.
        if (n < 0 && errno != EAGAIN) {
            failure_ = std::string("ffmpeg stopped reading: ") + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // The pipe is full. pump passes the present time as its deadline, so it returns here
        // instead of waiting.
        const double left = deadline - clock_();
        if (left <= 0)
            return;
        // Rounded up to whole milliseconds: 0.4 ms left would otherwise become a zero timeout and
        // the loop would spin.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, int(std::ceil(left * 1000)));
    }
}

void VideoEncoder::pump() {
    write(clock_(), true);
}

void VideoEncoder::addFrame(const std::function<bool(std::vector<uint8_t>*)>& capture,
                            double budgetSeconds) {
    if (!running())
        return;
    pump();
    if (!queue_.hasRoom())
        write(clock_() + budgetSeconds, false);
    if (queue_.hasRoom()) {
        std::vector<uint8_t> picture;
        if (capture(&picture) && picture.size() == pictureBytes_) {
            queue_.push(std::move(picture));
            return;
        }
        if (failure_.empty())
            failure_ = "a frame could not be read back";
    }
    if (!queue_.repeat()) {
        // Nothing to repeat yet: a black first picture keeps the length.
        queue_.push(std::vector<uint8_t>(pictureBytes_, 0));
    }
}

bool VideoEncoder::finish(std::string* error) {
    if (!running()) {
        *error = "ffmpeg was not started";
        return false;
    }
    if (fd_ >= 0) {
        // Blocking now: the game is over, the rest of the video may take its time.
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        // The deadline plays no part: a blocking write waits in the call itself instead of failing
        // with EAGAIN.
        write(INFINITY, true);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int status = 0;
    // The pipe has to be closed by now, since ffmpeg reads until end of input and both sides would
    // otherwise wait for each other.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    // A child ended by a signal is shown as 128 plus its number, so signal 9 gives 137.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "ffmpeg failed (status " +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
                 ")";
        return false;
    }
    return true;
}

}  // namespace donut
