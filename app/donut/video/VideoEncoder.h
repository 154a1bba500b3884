#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/donut/video/FrameQueue.h"

namespace donut {

// Writes an MP4 of the frames it is given through Debian's ffmpeg: the program is started
// without a shell (its arguments as they stand, the file name one of them) and fed raw RGBA
// pictures through a pipe. The game does not wait on it: a frame waits at most its frame budget
// for room in the queue, and when the encoder is still behind the picture before stands in for
// it (the video keeps its length; it is counted as repeated). What ffmpeg writes on its standard
// error (errors only, at its log level) comes back through a pipe of its own: each line is
// logged, and any line means the video failed, even when ffmpeg then ends well (a full disk
// fails the file's end, and ffmpeg still exits 0).
class VideoEncoder {
  public:
    // Seconds on a steady clock (the wall clock: the encoder runs in real time).
    using Clock = std::function<double()>;

    explicit VideoEncoder(Clock clock = {});
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The ffmpeg command line for pictures of `width` × `height` at `fps` into `path`, scaled to
    // `outWidth` × `outHeight`.
    static std::vector<std::string> ffmpegArguments(int width, int height, int fps, int outWidth,
                                                    int outHeight, const std::string& path);

    // Starts ffmpeg; false with a reason when it cannot be started.
    bool start(int width, int height, int fps, int outWidth, int outHeight, const std::string& path,
               std::string* error);
    // One frame. `capture` fills an RGBA picture of the start's size (rows top first); it is
    // called only when the queue has room, after waiting at most `budgetSeconds` for it.
    void addFrame(const std::function<bool(std::vector<uint8_t>*)>& capture, double budgetSeconds);
    // Writes what the pipe takes at once, and reads what ffmpeg has said.
    void pump();
    // Writes the rest, closes the pipe, waits for ffmpeg and looks at the file it wrote
    // (checkMp4File); false with a reason when the video is not whole (ffmpeg wrote an error
    // line, failed, went away, a picture was missing, or the file is missing or cut). `stop` is
    // asked every few milliseconds: once it says so, ffmpeg is told to end (SIGTERM), made to
    // kGraceSeconds later (SIGKILL), and finish returns false.
    bool finish(std::string* error, const std::function<bool()>& stop = {});

    bool running() const { return pid_ > 0; }
    uint64_t frames() const { return queue_.frameCount(); }
    uint64_t repeats() const { return queue_.repeatCount(); }

    // Pictures that may wait for the encoder (at 540 × 960, 2 MB each).
    static constexpr size_t kMaxWaiting = 8;
    // How long a stopped ffmpeg has to end by itself before it is killed.
    static constexpr double kGraceSeconds = 0.3;

  private:
    // Writes until the queue has room (or, `untilEmpty`, nothing waits) or `deadline` (clock
    // seconds) has passed.
    void write(double deadline, bool untilEmpty);
    // Reads what ffmpeg has written on its standard error so far, line by line.
    void readErrors();
    void errorLine(std::string line);
    // Waits for ffmpeg's end, stopping it once `stop` says so (or at once when `*stopped`);
    // its wait status, or -1 when it could not be had.
    int waitForEnd(const std::function<bool()>& stop, bool* stopped);

    Clock clock_;
    std::string path_;
    pid_t pid_ = -1;
    int fd_ = -1;     // ffmpeg's standard input
    int errFd_ = -1;  // ffmpeg's standard error
    size_t pictureBytes_ = 0;
    FrameQueue queue_{kMaxWaiting};
    std::string failure_;
    std::string errorText_;   // the part of ffmpeg's last line that has no end of line yet
    std::string firstError_;  // the first line ffmpeg wrote
    uint64_t errorLines_ = 0;
};

}  // namespace donut
