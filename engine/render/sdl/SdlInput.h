#pragma once

#include <SDL2/SDL_events.h>

#include "engine/input/InputEvent.h"

namespace engine {

// The one place where SDL's events become the engine's: the mouse is one finger (touch id 0,
// only while the left button is held), each finger of a touchscreen is a touch of its own (its
// finger id as touch id; the mouse events SDL makes up from fingers are dropped so that a tap is
// not seen twice), y is flipped to the bottom-left origin, Escape is the back key, minimising
// the window sends the app to the background and restoring brings it back.
struct SdlInput {
    enum class Kind { None, Input, Quit, Background, Foreground };
    struct Result {
        Kind kind = Kind::None;
        InputEvent event;
    };
    // `windowWidth` and `windowHeight` in pixels: fingers arrive normalised to 0..1 and are
    // scaled by them; the height also serves the y flip.
    static Result translate(const SDL_Event& e, int windowWidth, int windowHeight);
};

}  // namespace engine
