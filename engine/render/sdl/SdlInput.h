#pragma once

#include <SDL2/SDL_events.h>

#include "engine/input/InputEvent.h"

namespace engine {

// The one place where SDL's events become the engine's: the mouse is one finger (touch id 0,
// only while the left button is held), y is flipped to the bottom-left origin, Escape is the back
// key, minimising the window sends the app to the background and restoring brings it back.
struct SdlInput {
    enum class Kind { None, Input, Quit, Background, Foreground };
    struct Result {
        Kind kind = Kind::None;
        InputEvent event;
    };
    // `windowHeight` in pixels, for the y flip.
    static Result translate(const SDL_Event& e, int windowHeight);
};

}  // namespace engine
