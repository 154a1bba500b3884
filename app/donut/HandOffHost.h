#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/donut/ScriptDriver.h"

namespace donut {

// The script host of a run that drives its frames itself (the autoplay bot) where the frame loop
// is not the run's to block: in the browser the page's animation frames run the frame loop.
// The run goes on a worker thread of its own; each batch of frames it asks for, and each
// screenshot, is handed to the frame loop, which runs it on its own thread during its turns
// (through `inner`, the host the run would have had). The two threads take turns: while the run
// thinks (reads the scene, injects touches, decides), the frame loop leaves the game alone; while
// the frame loop runs the frames, the run waits. The frame loop itself never waits for the run.
class HandOffHost : public ScriptHost {
  public:
    // `framesPerTurn`: how many of the handed frames one turn runs at most (at least 1).
    explicit HandOffHost(ScriptHost* inner, int framesPerTurn = 1);
    // Joins the run (join()).
    ~HandOffHost() override;
    HandOffHost(const HandOffHost&) = delete;
    HandOffHost& operator=(const HandOffHost&) = delete;

    // Starts `run` on the worker thread, with this host as its host; once. Its return value is
    // result() when it has ended.
    void start(std::function<int()> run);

    // One turn of the frame loop, on the frame loop's thread: runs what the run has handed over
    // (up to framesPerTurn frames, or its screenshot) and, when that is done, gives the run its
    // turn back. Does nothing while the run thinks. False once the run has ended.
    // `waitSeconds` (when given) is 0 after a turn that ran something and a moment otherwise:
    // a frame loop that may run several turns at once asks again only after running something.
    bool turn(double* waitSeconds = nullptr);
    // The run's status once it has ended (0 before).
    int result() const;
    // Stops the run if it still goes (see stop()), waits for its thread and gives its status.
    // In the page the run's thread is let go at its start, and this waits for nothing: the frame
    // loop calls it once turn() has said the run has ended.
    int join();
    // Ends the run early, from the frame loop's thread: what it waits for returns at once and
    // stopped() turns true, so it ends after its current step.
    void stop();

    // ScriptHost, for the run on the worker thread.
    void runFrames(long long n) override;
    bool screenshot(std::vector<uint8_t>* png, std::string* error) override;
    std::string stateJson() override { return inner_->stateJson(); }
    std::vector<std::pair<const engine::Texture*, std::string>> pictureNames() override {
        return inner_->pictureNames();
    }
    bool stopped() const override { return stopping_ || inner_->stopped(); }

  private:
    // On the worker: hands `frames` frames (or `once`) to the frame loop and waits until they
    // have run (or the run is stopped).
    void handOver(long long frames, std::function<void()> once);

    ScriptHost* inner_;
    const long long framesPerTurn_;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable runsTurn_;
    // Guarded by mutex_:
    bool runThinks_ = true;  // the run's turn: the frame loop leaves the game alone
    long long framesLeft_ = 0;
    std::function<void()> once_;
    bool ended_ = false;
    int result_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace donut
