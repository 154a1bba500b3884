// The frame loop of a computer: the turns run one after another, with a sleep between them.
#include "app/donut/FrameLoop.h"

#include <chrono>
#include <thread>

namespace donut {

const bool kFramesFromThePage = false;

int runFrameLoop(FrameTurn turn, std::function<int()> end, Settled settled) {
    double wait = 0;
    while (turn(&wait)) {
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    while (settled && !settled())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return end();
}

}  // namespace donut
