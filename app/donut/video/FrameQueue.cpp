/*
 * Frames hold their picture by shared pointer, so a repeat queues another reference to the last
 * picture instead of copying bytes. The writer alternates pending and consumed, which move a byte
 * offset through the front frame until it is dropped.
 */
#include "app/donut/video/FrameQueue.h"

namespace donut {

void FrameQueue::push(std::vector<uint8_t> picture) {
    last_ = std::make_shared<const std::vector<uint8_t>>(std::move(picture));
    frames_.push_back({last_, false});
    ++pictures_;
    ++frameCount_;
}

bool FrameQueue::repeat() {
    if (!last_)
        return false;
    frames_.push_back({last_, true});
    ++frameCount_;
    ++repeatCount_;
    return true;
}

const uint8_t* FrameQueue::pending(size_t* size) const {
    if (frames_.empty()) {
        *size = 0;
        return nullptr;
    }
    const std::vector<uint8_t>& bytes = *frames_.front().picture;
    *size = bytes.size() - offset_;
    return bytes.data() + offset_;
}

void FrameQueue::consumed(size_t n) {
    if (frames_.empty())
        return;
    offset_ += n;
    if (offset_ < frames_.front().picture->size())
        return;
    // Repeats were never counted in pictures_, so dropping one frees no place.
    if (!frames_.front().repeat)
        --pictures_;
    frames_.pop_front();
    offset_ = 0;
}

}  // namespace donut
