/*
 * Describes one bot move and turns it into script commands. The factories copy the middle points
 * of the nodes and the wait that follows, so a move does not depend on the nodes afterwards.
 * commands() and describe() format points with the same helper, so messages show the coordinates
 * that were sent.
 */
#include "app/donut/autoplay/BotMove.h"

#include <cmath>
#include <cstdio>

namespace donut {

namespace {

// At least one frame even for 0 seconds: with none, the game's time would stand still and the time
// limits in Autoplay::run() could not be reached.
int framesOf(double seconds) {
    return std::max(1, int(std::lround(seconds * BotMove::kFramesPerSecond)));
}

// A window point as the touch commands take it, to a tenth of a pixel.
std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", double(x), double(y));
    return text;
}

}  // namespace

BotMove BotMove::wait(double seconds) {
    BotMove m;
    m.frames = framesOf(seconds);
    return m;
}

BotMove BotMove::tap(const BotNode& node, std::string aim, double thenSeconds) {
    BotMove m;
    m.kind = Kind::Tap;
    m.x = node.midX();
    m.y = node.midY();
    m.aim = std::move(aim);
    m.frames = framesOf(thenSeconds);
    return m;
}

// `steps` goes into the command as it is, while `thenSeconds` covers only the frames run after the
// drag.
BotMove BotMove::drag(const BotNode& from, const BotNode& to, std::string aim, int steps,
                      double thenSeconds) {
    BotMove m;
    m.kind = Kind::Drag;
    m.x = from.midX();
    m.y = from.midY();
    m.toX = to.midX();
    m.toY = to.midY();
    m.steps = steps;
    m.aim = std::move(aim);
    m.frames = framesOf(thenSeconds);
    return m;
}

BotMove BotMove::back(double thenSeconds) {
    BotMove m;
    m.kind = Kind::Back;
    m.aim = "the back key";
    m.frames = framesOf(thenSeconds);
    return m;
}

std::vector<std::vector<std::string>> BotMove::commands() const {
    std::vector<std::vector<std::string>> out;
    switch (kind) {
        case Kind::Wait:
            break;
        case Kind::Tap:
            out.push_back({"tap", point(x, y)});
            break;
        case Kind::Drag:
            out.push_back({"drag", point(x, y), point(toX, toY), std::to_string(steps)});
            break;
        case Kind::Back:
            out.push_back({"back"});
            break;
    }
    // Added for each kind, and after the touch, so the game runs on before the next look at the
    // state; for a wait it is the only command.
    out.push_back({"frames", std::to_string(frames)});
    return out;
}

std::string BotMove::describe() const {
    switch (kind) {
        case Kind::Wait:
            return "wait " + std::to_string(frames) + " frames";
        case Kind::Tap:
            return "tap " + point(x, y) + " on " + aim;
        case Kind::Drag:
            return "drag " + point(x, y) + " " + point(toX, toY) + " " + std::to_string(steps) +
                   " on " + aim;
        case Kind::Back:
            return "back";
    }
    return "";
}

}  // namespace donut
