#pragma once

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace donut {

// One finger of a monkey event: down at `from` on frame `down` (counted from the event's
// start), moved evenly towards `to` one step a frame when `moves`, up at `to` on frame `up`.
struct MonkeyFinger {
    int id = 0;
    float fromX = 0, fromY = 0;
    float toX = 0, toY = 0;
    int down = 0;
    int up = 1;
    bool moves = false;
};

// One random event of the monkey, as a player's fingers would make it: a tap, a drag, a long
// press, several fingers at once, or the back key. Points are window pixels, origin
// bottom-left. Every finger that goes down comes up again within the event.
struct MonkeyEvent {
    enum class Kind { Tap, Drag, LongPress, MultiTouch, Back };

    Kind kind = Kind::Tap;
    std::vector<MonkeyFinger> fingers;  // none for the back key
    int frames = 1;                     // how many frames the event lasts in all
    std::string aim;                    // what it aims at, for messages

    // The input of each of the event's frames, in order: frame i's events go in before frame i
    // runs. Within a frame, downs and moves come before ups.
    std::vector<std::vector<engine::InputEvent>> frameInputs() const;
    // One line for messages: "drag 10.0,20.0 -> 300.0,400.0 on **/tiantianquan".
    std::string describe() const;

    static const char* kindName(Kind kind);
};

}  // namespace donut
