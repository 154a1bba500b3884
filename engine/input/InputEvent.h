#pragma once

#include "engine/input/KeyCode.h"

namespace engine {

// Raw input as the engine receives it from whoever drives the frames (the window program, a test
// or a script): touches in window pixels with the origin at the bottom-left corner.
struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp };

    Type type = Type::TouchDown;
    int touchId = 0;
    float x = 0;
    float y = 0;
    KeyCode key = KeyCode::Unknown;

    static InputEvent touch(Type type, float x, float y, int id = 0) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.touchId = id;
        return e;
    }
    static InputEvent keyEvent(Type type, KeyCode key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
};

}  // namespace engine
