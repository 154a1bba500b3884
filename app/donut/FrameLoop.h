#pragma once

#include <functional>

namespace donut {

// One turn of the program's frame loop: it handles what is pending and steps a frame when one
// is due; it says in `waitSeconds` how long until the next turn is worth running, and returns
// false when the loop is to end.
using FrameTurn = std::function<bool(double* waitSeconds)>;

// Says, without waiting, whether what the run left to finish (its last writes) is done.
using Settled = std::function<bool()>;

// Runs `turn` until it returns false, then asks `settled` (when given) until it says yes, then
// runs `end`, whose status is the program's.
// On a computer (FrameLoop.cpp) the loop runs here, sleeping between turns and between the asks,
// and the call returns end()'s status. In the browser (app/web/FrameLoopWeb.cpp) the turns and
// the asks run from the page's animation frames and nothing waits: the call never returns
// (main's objects stay alive), and end() runs after them.
int runFrameLoop(FrameTurn turn, std::function<int()> end, Settled settled = {});

// True where the frame loop's turns come from the page (the browser): nothing may wait on its
// thread, so a run that drives its frames itself (the bot) plays on a worker (HandOffHost.h).
extern const bool kFramesFromThePage;

}  // namespace donut
