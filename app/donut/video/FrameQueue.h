#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace donut {

// Frames on their way to the video encoder, in order: whole pictures, or the picture before once
// more when the encoder is behind (so the video keeps its length and the memory stays bounded:
// at most `maxPictures` pictures wait, however many repeats do).
class FrameQueue {
  public:
    explicit FrameQueue(size_t maxPictures) : maxPictures_(maxPictures) {}

    // Whether a new picture may be added.
    bool hasRoom() const { return pictures_ < maxPictures_; }
    void push(std::vector<uint8_t> picture);
    // The last picture pushed once more; false when there has been none.
    bool repeat();

    // The bytes to write next (from where the last write stopped), or none.
    const uint8_t* pending(size_t* size) const;
    // `n` of the pending bytes were written.
    void consumed(size_t n);
    bool empty() const { return frames_.empty(); }

    // Frames queued so far (pictures and repeats), and the repeats among them.
    uint64_t frameCount() const { return frameCount_; }
    uint64_t repeatCount() const { return repeatCount_; }
    size_t waitingPictures() const { return pictures_; }

  private:
    struct Frame {
        std::shared_ptr<const std::vector<uint8_t>> picture;
        bool repeat = false;
    };
    size_t maxPictures_;
    std::deque<Frame> frames_;
    std::shared_ptr<const std::vector<uint8_t>> last_;
    size_t offset_ = 0;    // bytes of the front frame already written
    size_t pictures_ = 0;  // frames waiting that are not repeats
    uint64_t frameCount_ = 0;
    uint64_t repeatCount_ = 0;
};

}  // namespace donut
