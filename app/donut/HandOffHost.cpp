#include "app/donut/HandOffHost.h"

#include <algorithm>

namespace donut {

HandOffHost::HandOffHost(ScriptHost* inner, int framesPerTurn)
    : inner_(inner), framesPerTurn_(std::max(1, framesPerTurn)) {}

HandOffHost::~HandOffHost() {
    join();
}

int HandOffHost::join() {
    stop();
    if (worker_.joinable())
        worker_.join();
    return result();
}

void HandOffHost::start(std::function<int()> run) {
    if (worker_.joinable())
        return;
    worker_ = std::thread([this, run = std::move(run)] {
        const int status = run();
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = status;
        ended_ = true;
        runThinks_ = false;
    });
#ifdef __EMSCRIPTEN__
    // The page's own thread may not wait for another, not even for one that has ended (the
    // browser says so in its console): there the run's thread ends by itself, and join() waits
    // for nothing. This host outlives it, since the page's main() never returns.
    worker_.detach();
#endif
}

bool HandOffHost::turn(double* waitSeconds) {
    // Until something runs, the next turn is worth a moment's wait.
    constexpr double kNothingRan = 0.001;
    if (waitSeconds)
        *waitSeconds = kNothingRan;
    // Never wait here: the run holds the lock only for a moment, and the next turn comes.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return true;
    if (ended_)
        return false;
    if (runThinks_)
        return true;
    if (once_) {
        std::function<void()> once = std::move(once_);
        once_ = nullptr;
        lock.unlock();
        once();
        lock.lock();
    } else if (framesLeft_ > 0) {
        const long long n = std::min(framesLeft_, framesPerTurn_);
        lock.unlock();
        inner_->runFrames(n);
        lock.lock();
        framesLeft_ = inner_->stopped() ? 0 : framesLeft_ - n;
    }
    if (waitSeconds)
        *waitSeconds = 0;
    if (framesLeft_ == 0 && !once_) {
        runThinks_ = true;
        runsTurn_.notify_all();
    }
    return true;
}

int HandOffHost::result() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

void HandOffHost::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    runsTurn_.notify_all();
}

void HandOffHost::handOver(long long frames, std::function<void()> once) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_)
        return;
    framesLeft_ = frames;
    once_ = std::move(once);
    runThinks_ = false;
    runsTurn_.wait(lock, [this] { return runThinks_ || stopping_; });
    // A stop while the frame loop held the work: it is dropped.
    framesLeft_ = 0;
    once_ = nullptr;
}

void HandOffHost::runFrames(long long n) {
    if (n > 0)
        handOver(n, {});
}

bool HandOffHost::screenshot(std::vector<uint8_t>* png, std::string* error) {
    bool ok = false;
    bool ran = false;
    handOver(0, [&] {
        ok = inner_->screenshot(png, error);
        ran = true;
    });
    if (!ran) {
        *error = "the game stopped";
        return false;
    }
    return ok;
}

}  // namespace donut
