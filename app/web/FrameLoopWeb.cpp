// The frame loop of the browser: every turn runs from one of the page's animation frames
// (emscripten_set_main_loop), and nothing on it waits or sleeps. A turn that is told to wait
// simply returns; the next animation frame asks again.
#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "app/donut/FrameLoop.h"

namespace donut {

const bool kFramesFromThePage = true;

namespace {

struct Loop {
    FrameTurn turn;
    std::function<int()> end;
    Settled settled;
    bool turnsOver = false;
};

// After a slow animation frame the computer's loop runs the frames it owes one after another;
// here one animation frame runs at most this many turns, so that none of them takes long.
constexpr int kTurnsPerAnimationFrame = 4;

void runTurn(void* arg) {
    Loop* loop = static_cast<Loop*>(arg);
    for (int turns = 0; !loop->turnsOver && turns < kTurnsPerAnimationFrame; ++turns) {
        double wait = 0;
        if (!loop->turn(&wait)) {
            loop->turnsOver = true;
            break;
        }
        if (wait > 0 || turns + 1 == kTurnsPerAnimationFrame)
            return;
    }
    // What the run left to finish is asked after once an animation frame, never waited for.
    if (loop->settled && !loop->settled())
        return;
    emscripten_cancel_main_loop();
    const int status = loop->end();
    delete loop;
    std::fflush(stdout);
    std::fflush(stderr);
    emscripten_force_exit(status);
}

}  // namespace

int runFrameLoop(FrameTurn turn, std::function<int()> end, Settled settled) {
    // fps 0: the browser's animation frames; simulate an infinite loop, so that the caller's
    // objects on the stack stay where they are for the turns.
    emscripten_set_main_loop_arg(
        runTurn, new Loop{std::move(turn), std::move(end), std::move(settled)}, 0, 1);
    return 0;  // not reached
}

}  // namespace donut
