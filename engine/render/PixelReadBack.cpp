#include "engine/render/PixelReadBack.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

constexpr const char* kHookKey = "engine.pixelReadBack";

// The reads still going, oldest first; each holds one reference.
std::vector<RefPtr<PixelReadBack>>& reading() {
    static std::vector<RefPtr<PixelReadBack>> value;
    return value;
}

void forget(PixelReadBack* read) {
    auto& list = reading();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [read](const RefPtr<PixelReadBack>& r) { return r.get() == read; }),
               list.end());
    if (list.empty())
        Director::getInstance()->removeFrameHook(kHookKey);
}

}  // namespace

PixelReadBack* PixelReadBack::start(Texture* target) {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device || !target || target->getPixelsWide() < 1 || target->getPixelsHigh() < 1)
        return nullptr;
    // Every row is read into it before anybody can have it (getImage, whenDone): it is not
    // cleared first, which for a window-sized target took 2 to 3 ms of the frame that asked.
    Image* image = Image::createUnfilled(target->getPixelsWide(), target->getPixelsHigh());
    if (!image)
        return nullptr;
    auto* read = new PixelReadBack();
    read->target_ = target;
    read->image_ = image;
    read->firstFrame_ = Director::getInstance()->getTotalFrames() + kFramesBeforeReading;
    read->fence_ = device->flushWithFence();
    read->autorelease();
    reading().emplace_back(read);
    Director::getInstance()->addFrameHook(kHookKey, [](float) { stepAll(); });
    return read;
}

void PixelReadBack::step(int rows) {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) {
        complete(false);
        return;
    }
    const int height = image_->getHeight();
    rows = std::min(rows, height - nextRow_);
    // The whole-picture read is tried only while no row has been copied; a failure further down
    // ends the read as failed.
    if (device->readPixelRows(target_.get(), image_.get(), nextRow_, rows)) {
        nextRow_ += rows;
    } else if (nextRow_ == 0 && device->readPixels(target_.get(), image_.get())) {
        nextRow_ = height;  // a backend that reads only whole pictures
    } else {
        complete(false);
        return;
    }
    if (nextRow_ >= height)
        complete(true);
}

void PixelReadBack::deleteFence() {
    if (fence_ == 0)
        return;
    if (GraphicsDevice* device = GraphicsDevice::current())
        device->deleteFence(fence_);
    fence_ = 0;
}

bool PixelReadBack::isDue(uint64_t frame) {
    if (frame < firstFrame_)
        return false;
    if (fence_ == 0)
        return true;
    GraphicsDevice* device = GraphicsDevice::current();
    if (device && frame < firstFrame_ + kFramesWaitingAtMost && !device->pollFence(fence_))
        return false;
    deleteFence();
    return true;
}

void PixelReadBack::complete(bool ok) {
    // A call-back may drop the last outside reference, and members are still used after the loop.
    const RefPtr<PixelReadBack> keep(this);
    deleteFence();
    state_ = ok ? State::Done : State::Failed;
    target_ = nullptr;
    if (!ok) {
        ENGINE_LOG_WARN("read-back: the picture could not be read");
        image_ = nullptr;
    }
    // Off the list and no longer Reading before any call-back runs, so one that calls whenDone or
    // finish is answered at once and cannot enter complete again.
    forget(this);
    const RefPtr<Image> image = image_;  // each call-back gets it, whatever the others do
    std::vector<std::function<void(Image*)>> done = std::move(done_);
    done_.clear();
    for (auto& fn : done)
        fn(image.get());
    if (!keepsImage_)
        image_ = nullptr;
}

void PixelReadBack::stepAll() {
    const uint64_t frame = Director::getInstance()->getTotalFrames();
    // A copy, because step can shorten the list through complete, and a call-back may start or
    // cancel reads meanwhile.
    std::vector<RefPtr<PixelReadBack>> due;
    for (const auto& read : reading()) {
        if (read->isDue(frame))
            due.push_back(read);
    }
    // Whole rows within the budget, in the order the reads were asked; a row wider than the
    // whole budget is read alone.
    size_t budget = kBytesPerFrame;
    bool first = true;
    for (const auto& read : due) {
        if (!read->isReading())
            continue;
        const size_t rowBytes = size_t(read->image_->getWidth()) * 4;
        // At 1000 pixels wide a row is 4000 bytes, so 262144 gives 65 rows and leaves 2144: a
        // second read as wide gets none and ends the loop, rather than letting a narrower later
        // one overtake it.
        const int rows = int(budget / rowBytes);
        if (rows == 0 && !first)
            break;
        const int taken = std::min(std::max(rows, 1), read->image_->getHeight() - read->nextRow_);
        read->step(taken);
        budget -= std::min(budget, size_t(taken) * rowBytes);
        first = false;
    }
}

// Skips isDue, so rows are read even before the fence is signalled. After setKeepsImage(false) the
// result is null even on success, since complete has let the picture go; only the call-backs get
// it.
Image* PixelReadBack::finish() {
    if (isReading())
        step(image_->getHeight() - nextRow_);
    return getImage();
}

void PixelReadBack::whenDone(std::function<void(Image*)> done) {
    if (!done || state_ == State::Cancelled)
        return;
    if (isReading()) {
        done_.push_back(std::move(done));
        return;
    }
    done(getImage());
}

void PixelReadBack::cancel() {
    if (!isReading())
        return;
    const RefPtr<PixelReadBack> keep(this);
    deleteFence();
    state_ = State::Cancelled;
    target_ = nullptr;
    image_ = nullptr;
    done_.clear();
    forget(this);
}

size_t PixelReadBack::pending() {
    return reading().size();
}

void PixelReadBack::finishAll() {
    while (!reading().empty()) {
        // Held because finish still uses the object after complete has taken it off the list.
        const RefPtr<PixelReadBack> first = reading().front();
        first->finish();
    }
}

namespace {
// A fresh process reads nothing: reads still going stop without their call-backs, which belong
// to the state being reset.
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "PixelReadBack", [] {
    while (!reading().empty()) {
        const RefPtr<PixelReadBack> first = reading().front();
        first->cancel();
    }
    Director::getInstance()->removeFrameHook(kHookKey);
});
}  // namespace

}  // namespace engine
