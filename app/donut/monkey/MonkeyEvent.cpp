/*
 * Expands an event into the input of each frame and describes it in words. Fingers are written in
 * two passes over the same frame list, which gives the order within a frame; the back key takes a
 * path of its own.
 */
#include "app/donut/monkey/MonkeyEvent.h"

#include <algorithm>
#include <cstdio>

namespace donut {

using engine::InputEvent;

namespace {

std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", double(x), double(y));
    return text;
}

}  // namespace

const char* MonkeyEvent::kindName(Kind kind) {
    switch (kind) {
        case Kind::Tap:
            return "tap";
        case Kind::Drag:
            return "drag";
        case Kind::LongPress:
            return "long press";
        case Kind::MultiTouch:
            return "fingers";
        case Kind::Back:
            return "back";
    }
    return "";
}

std::vector<std::vector<InputEvent>> MonkeyEvent::frameInputs() const {
    int length = std::max(frames, 1);
    // Stretched so that every `up` is a valid index: a finger lifting on frame 6 needs at least 7
    // frames, whatever `frames` says.
    for (const MonkeyFinger& f : fingers)
        length = std::max(length, f.up + 1);
    std::vector<std::vector<InputEvent>> out(static_cast<size_t>(length));
    // Press and release both go into frame 0, which exists because the length is at least 1; the
    // other frames stay empty.
    if (kind == Kind::Back) {
        out[0].push_back(InputEvent::keyEvent(InputEvent::Type::KeyDown, engine::KeyCode::Back));
        out[0].push_back(InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
        return out;
    }
    // Downs and moves first, then the ups of the frame.
    for (const MonkeyFinger& f : fingers) {
        out[size_t(f.down)].push_back(
            InputEvent::touch(InputEvent::Type::TouchDown, f.fromX, f.fromY, f.id));
        if (!f.moves)
            continue;
        // Moves fill only the frames between down and up. From frame 0 to 4 they reach 1/4, 1/2
        // and 3/4 of the way, and the up event brings the end point.
        for (int frame = f.down + 1; frame < f.up; ++frame) {
            const float t = float(frame - f.down) / float(f.up - f.down);
            out[size_t(frame)].push_back(InputEvent::touch(InputEvent::Type::TouchMove,
                                                           f.fromX + (f.toX - f.fromX) * t,
                                                           f.fromY + (f.toY - f.fromY) * t, f.id));
        }
    }
    // A separate pass, so when one finger lifts on the frame where another lands, the landing
    // comes first.
    for (const MonkeyFinger& f : fingers) {
        const float x = f.moves ? f.toX : f.fromX;
        const float y = f.moves ? f.toY : f.fromY;
        out[size_t(f.up)].push_back(InputEvent::touch(InputEvent::Type::TouchUp, x, y, f.id));
    }
    return out;
}

std::string MonkeyEvent::describe() const {
    std::string text = kindName(kind);
    for (const MonkeyFinger& f : fingers) {
        text += " " + point(f.fromX, f.fromY);
        if (f.moves)
            text += " -> " + point(f.toX, f.toY);
    }
    if (!aim.empty())
        text += " on " + aim;
    return text;
}

}  // namespace donut
