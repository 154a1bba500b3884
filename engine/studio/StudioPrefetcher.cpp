/*
 * Passes files between callers and one worker thread through a queue of names and a map of slots,
 * both guarded by one mutex. A file goes in by add(), is read and parsed by work() with the mutex
 * released, and comes out by take() or takeParsed(). Its slot in the map is what keeps the result
 * wanted: erasing the slot cancels the work, whatever stage it has reached.
 */
#include "engine/studio/StudioPrefetcher.h"

#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"

namespace engine {

StudioPrefetcher::~StudioPrefetcher() {
    // Destroying a std::thread that is still joinable ends the program, so the worker has to be
    // joined first.
    shutdown();
}

void StudioPrefetcher::add(const std::string& file, const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slots_.count(file))
        return;
    auto slot = std::make_shared<Slot>();
    // The counter only grows, which lets takeParsed() find the oldest file although the map itself
    // has no order.
    slot->order = given_++;
    slot->path = path;
    slots_[file] = slot;
    queue_.push_back(file);
    if (!thread_.joinable()) {
        // shutdown() leaves this flag set; unless it is cleared before the new thread starts,
        // work() returns at once.
        stopping_ = false;
        thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

bool StudioPrefetcher::take(const std::string& file, Parsed* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = slots_.find(file);
    if (found == slots_.end())
        return false;
    const std::shared_ptr<Slot> slot = found->second;
    // One in flight: the worker finds its slot gone and drops what it made.
    slots_.erase(found);
    // Only a Queued file still has its name in queue_, because the worker pops the name before it
    // sets Parsing.
    if (slot->state == State::Queued)
        std::erase(queue_, file);
    if (slot->state != State::Parsed)
        return false;
    *out = std::move(slot->parsed);
    return true;
}

bool StudioPrefetcher::takeParsed(std::string* file, Parsed* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (;;) {
        auto first = slots_.end();
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            const State state = it->second->state;
            if ((state == State::Parsed || state == State::Failed) &&
                (first == slots_.end() || it->second->order < first->second->order))
                first = it;
        }
        if (first == slots_.end())
            return false;
        const std::shared_ptr<Slot> slot = first->second;
        std::string name = first->first;
        slots_.erase(first);
        // The slot is already erased, so each retry searches a smaller map and the loop must end.
        if (slot->state == State::Failed)
            continue;
        *file = std::move(name);
        *out = std::move(slot->parsed);
        return true;
    }
}

void StudioPrefetcher::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    // A slot in flight is dropped too: the worker sees it gone.
    slots_.clear();
}

void StudioPrefetcher::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        slots_.clear();
    }
    wake_.notify_all();
    // Joined after the mutex is released, because the worker needs the mutex to wake, see
    // stopping_ and return.
    if (thread_.joinable())
        thread_.join();
}

void StudioPrefetcher::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && inFlight_ == 0; });
}

size_t StudioPrefetcher::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_.size();
}

void StudioPrefetcher::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        const std::string file = queue_.front();
        queue_.pop_front();
        auto given = slots_.find(file);
        if (given == slots_.end())
            continue;
        std::shared_ptr<Slot> slot = given->second;
        slot->state = State::Parsing;
        const std::string path = slot->path;
        ++inFlight_;
        // From here until the lock is taken again only locals are used, so a slow read does not
        // block add() or take().
        lock.unlock();

        std::string text;
        Parsed parsed;
        bool ok = FileUtils::readFileQuietly(path, &text, AssetLimits::kStudioBytes) ==
                  FileUtils::ReadStatus::Read;
        if (ok) {
            parsed.path = path;
            parsed.document = JsonDocument::parseOffTheFrameLoop(text);
            ok = parsed.document.ok();
        }

        lock.lock();
        --inFlight_;
        auto still = slots_.find(file);
        // During the parse the name may have been taken or cleared and then added again. Comparing
        // the slot pointers, not just the names, keeps this older result out of the newer slot.
        if (still != slots_.end() && still->second == slot) {
            slot->state = ok ? State::Parsed : State::Failed;
            slot->parsed = std::move(parsed);
        }
        done_.notify_all();
    }
}

}  // namespace engine
