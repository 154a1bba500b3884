#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/scene/Texture.h"

namespace engine {

// A copy of a render target's pixels read on the frame loop a few rows a frame, so that no frame
// pays for a whole picture: at most kBytesPerFrame (whole rows, at least one) are read in each
// frame, from a frame hook, for all read-backs together in the order they were started. The
// target must not be drawn into until the copy is complete (whoever draws into it finishes the
// read first); it is kept alive by the read-back until then.
//
// Reading waits for the drawing: starting sends the drawing queued so far on its way with a
// fence behind it (GraphicsDevice::flushWithFence), and rows are read only once the fence is
// signalled, asked each frame without waiting, so that no row read waits for the driver to draw.
// A backend without fences has its rows read from kFramesBeforeReading on, and a fence still
// not signalled kFramesWaitingAtMost frames after that is waited for by the first rows: a read
// is over within a bounded number of frames whatever the driver.
//
// When complete the call-backs given to whenDone run on the frame loop, in their order. Asking
// for the picture before that (finish) reads the rows left at once.
class PixelReadBack : public Ref {
  public:
    // The rows read in one frame, in bytes. Once the drawing is done a row costs only its copy
    // (about 0.1 ms for 128 KiB on the software GL of the test machines, twice that when they
    // are loaded), so a window-sized picture is read in about half a second of frames.
    static constexpr size_t kBytesPerFrame = 256 * 1024;
    // Reading starts this many frames after the one it was asked in: the drawing just sent to
    // the target is done by the driver meanwhile, rather than waited for by the first rows.
    static constexpr uint64_t kFramesBeforeReading = 2;
    // The frames after kFramesBeforeReading that a fence not yet signalled holds the rows back
    // (two seconds: longer than a loading view, whose last frame may finish the read).
    static constexpr uint64_t kFramesWaitingAtMost = 120;

    // Starts reading `target` as it is now (autoreleased); null without a drawing device or
    // without a target.
    static PixelReadBack* start(Texture* target);

    // True until complete, failed or cancelled.
    bool isReading() const { return state_ == State::Reading; }
    // The picture once complete (RGBA, straight alpha, rows top first), else null.
    Image* getImage() const { return state_ == State::Done ? image_.get() : nullptr; }
    // The rows read so far.
    int getRowsRead() const { return nextRow_; }
    // True while the rows wait for the drawing's fence.
    bool isWaitingForDrawing() const { return fence_ != 0; }

    // Completes the read now if it is still going and returns the picture (null when it failed
    // or was cancelled). The call-backs run before it returns.
    Image* finish();
    // Runs `done(picture)` (null when the read failed) once the read is complete: at once when it
    // is already over. A cancelled read never calls.
    void whenDone(std::function<void(Image*)> done);
    // Whether the complete picture is kept for whoever asks later (getImage, finish), or let go
    // once the call-backs have run.
    void setKeepsImage(bool keeps) { keepsImage_ = keeps; }
    // True while call-backs wait for the picture.
    bool isAwaited() const { return !done_.empty(); }
    // Stops reading and forgets the call-backs.
    void cancel();

    // Read-backs still reading.
    static size_t pending();
    // Completes every read still going (for shut-down and tests).
    static void finishAll();

  private:
    enum class State { Reading, Done, Failed, Cancelled };

    PixelReadBack() = default;
    // Reads the next `rows` rows (fewer at the bottom).
    void step(int rows);
    void complete(bool ok);
    // Whether rows may be read in `frame`: due, and the drawing done or waited for long enough.
    bool isDue(uint64_t frame);
    void deleteFence();
    static void stepAll();

    RefPtr<Texture> target_;
    RefPtr<Image> image_;
    int nextRow_ = 0;
    uint64_t firstFrame_ = 0;  // the frame count at which reading starts
    uint64_t fence_ = 0;       // the drawing's, until it is signalled or no longer waited for
    State state_ = State::Reading;
    bool keepsImage_ = true;
    std::vector<std::function<void(Image*)>> done_;
};

}  // namespace engine
