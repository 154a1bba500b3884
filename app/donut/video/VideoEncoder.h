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
// it (the video keeps its length; it is counted as repeated).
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
    // Writes what the pipe takes at once.
    void pump();
    // Writes the rest, closes the pipe and waits for ffmpeg; false with a reason when the video
    // is not whole (ffmpeg failed, went away or a picture was missing).
    bool finish(std::string* error);

    bool running() const { return pid_ > 0; }
    uint64_t frames() const { return queue_.frameCount(); }
    uint64_t repeats() const { return queue_.repeatCount(); }

    // Pictures that may wait for the encoder (at 540 × 960, 2 MB each).
    static constexpr size_t kMaxWaiting = 8;

  private:
    // Writes until the queue has room (or, `untilEmpty`, nothing waits) or `deadline` (clock
    // seconds) has passed.
    void write(double deadline, bool untilEmpty);

    Clock clock_;
    pid_t pid_ = -1;
    int fd_ = -1;
    size_t pictureBytes_ = 0;
    FrameQueue queue_{kMaxWaiting};
    std::string failure_;
};

}  // namespace donut
