#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotScene.h"

namespace donut {

// What the bot does next, as a player would: a tap, a drag (down, moves, up) or the back key at
// window pixels, or nothing for a while; then it lets `frames` frames run before it looks again.
struct BotMove {
    enum class Kind { Wait, Tap, Drag, Back };

    Kind kind = Kind::Wait;
    float x = 0, y = 0;      // the tap, or where the drag starts
    float toX = 0, toY = 0;  // where the drag ends
    int steps = 12;          // the drag's moves
    int frames = 6;          // frames to run afterwards (a wait: the frames to wait)
    std::string aim;         // what it aims at, for messages ("**/start")

    // Frames at 1/60 s.
    static constexpr int kFramesPerSecond = 60;

    static BotMove wait(double seconds);
    static BotMove tap(const BotNode& node, std::string aim, double thenSeconds = 0.3);
    static BotMove drag(const BotNode& from, const BotNode& to, std::string aim, int steps = 12,
                        double thenSeconds = 0.3);
    static BotMove back(double thenSeconds = 0.3);

    bool acts() const { return kind != Kind::Wait; }
    // The script commands that perform it (docs/program.md), each as its words.
    std::vector<std::vector<std::string>> commands() const;
    // One line for messages: "tap 270,480 on **/start".
    std::string describe() const;
};

}  // namespace donut
