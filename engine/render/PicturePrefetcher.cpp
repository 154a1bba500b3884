#include "engine/render/PicturePrefetcher.h"

#include <algorithm>

#include "engine/files/AssetLimits.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"

namespace engine {

PicturePrefetcher::PicturePrefetcher(int threads) : threadCount_(std::max(0, threads)) {}

PicturePrefetcher::~PicturePrefetcher() {
    shutdown();
}

void PicturePrefetcher::add(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_)
        return;
    bool queued = false;
    for (const std::string& path : paths) {
        if (path.empty() || slots_.count(path))
            continue;
        auto slot = std::make_shared<Slot>();
        slot->order = ++given_;
        slots_.emplace(path, std::move(slot));
        queue_.push_back(path);
        queued = true;
    }
    if (!queued)
        return;
    startLocked();
    wake_.notify_all();
}

void PicturePrefetcher::startLocked() {
    if (!threads_.empty() || threadCount_ == 0)
        return;
    threads_.reserve(static_cast<size_t>(threadCount_));
    for (int i = 0; i < threadCount_; ++i)
        threads_.emplace_back([this] { work(); });
}

void PicturePrefetcher::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        std::shared_ptr<Slot> slot = slots_.at(path);
        slot->state = State::Decoding;
        ++inFlight_;
        lock.unlock();

        Picture picture;
        std::vector<uint8_t> bytes;
        std::string why;
        const bool ok = AssetPaths::readFile(path, &bytes, AssetLimits::kPictureBytes, &why) &&
                        Image::decodePng(bytes.data(), bytes.size(), &picture.width,
                                         &picture.height, &picture.pixels, &why);

        lock.lock();
        // A slot dropped by clear() meanwhile is no longer in the map: its picture goes with it.
        slot->picture = std::move(picture);
        slot->state = ok ? State::Decoded : State::Failed;
        ++decodes_;
        --inFlight_;
        done_.notify_all();
    }
}

PicturePrefetcher::Taken PicturePrefetcher::take(const std::string& path, Picture* out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = slots_.find(path);
    if (found == slots_.end())
        return Taken::NotFetched;
    std::shared_ptr<Slot> slot = found->second;
    slots_.erase(found);
    if (slot->state == State::Queued) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), path));
        return Taken::NotFetched;
    }
    done_.wait(lock, [&] { return slot->state != State::Decoding; });
    if (slot->state == State::Failed)
        return Taken::Failed;
    *out = std::move(slot->picture);
    return Taken::Decoded;
}

bool PicturePrefetcher::takeDecoded(std::string* path, Picture* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto first = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if (it->second->state == State::Decoded &&
            (first == slots_.end() || it->second->order < first->second->order))
            first = it;
    }
    if (first == slots_.end())
        return false;
    *path = first->first;
    *out = std::move(first->second->picture);
    slots_.erase(first);
    return true;
}

void PicturePrefetcher::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    slots_.clear();
}

void PicturePrefetcher::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        slots_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void PicturePrefetcher::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without workers (none asked for, or shut down) what is queued stays queued.
    done_.wait(lock, [this] {
        return inFlight_ == 0 && (queue_.empty() || stopping_ || threads_.empty());
    });
}

size_t PicturePrefetcher::readyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t ready = 0;
    for (const auto& [path, slot] : slots_)
        ready += slot->state == State::Decoded || slot->state == State::Failed;
    return ready;
}

size_t PicturePrefetcher::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without workers what is queued is never decoded here.
    const bool decoding = threadCount_ > 0 && !stopping_;
    size_t pending = 0;
    for (const auto& [path, slot] : slots_)
        pending += slot->state == State::Decoding || slot->state == State::Decoded ||
                   (slot->state == State::Queued && decoding);
    return pending;
}

uint64_t PicturePrefetcher::decodeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
}

}  // namespace engine
