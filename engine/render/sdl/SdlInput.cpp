/*
 * Turns one SDL event into at most one engine event or app signal, keeping no state between calls.
 * The event type picks a case, and two local helpers fill in the result, one from mouse pixels and
 * one from finger fractions. An event that matches no case, or fails its case's test, comes back
 * as Kind::None.
 */
#include "engine/render/sdl/SdlInput.h"

namespace engine {

namespace {

// A normalised finger coordinate (0..1) as a pixel of a window `size` pixels long, inside it.
float fingerPixel(float normalised, int size) {
    const float pixel = normalised * float(size);
    // Written as a negated test so that NaN also ends up at 0, as does a window size of 0.
    if (!(pixel > 0))
        return 0;
    // A finger at 1.0 in a window 720 long gives 720, one past the end; held to 719, it flips to
    // row 0 and not to -1.
    return pixel > float(size - 1) ? float(size - 1) : pixel;
}

}  // namespace

SdlInput::Result SdlInput::translate(const SDL_Event& e, int windowWidth, int windowHeight) {
    Result r;
    auto touch = [&](InputEvent::Type type, int x, int y) {
        r.kind = Kind::Input;
        // SDL counts pixel rows from the top; the engine's rows count from the bottom, so the
        // top row (0) is windowHeight - 1, as a picture read back puts it.
        r.event = InputEvent::touch(type, float(x), float(windowHeight - 1 - y), 0);
    };
    // The flip is done in floats, so part-pixel positions survive: y 0.25 at height 720 is row 180
    // from the top and 539 from the bottom.
    auto finger = [&](InputEvent::Type type) {
        r.kind = Kind::Input;
        const float x = fingerPixel(e.tfinger.x, windowWidth);
        const float row = fingerPixel(e.tfinger.y, windowHeight);
        r.event = InputEvent::touch(type, x, float(windowHeight - 1) - row,
                                    static_cast<int>(e.tfinger.fingerId));
    };
    switch (e.type) {
        case SDL_QUIT:
            r.kind = Kind::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                touch(InputEvent::Type::TouchDown, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                touch(InputEvent::Type::TouchUp, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                touch(InputEvent::Type::TouchMove, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
            finger(InputEvent::Type::TouchDown);
            break;
        case SDL_FINGERMOTION:
            finger(InputEvent::Type::TouchMove);
            break;
        case SDL_FINGERUP:
            finger(InputEvent::Type::TouchUp);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                // Holding the key gives one KeyDown and one KeyUp; the repeats between them stay
                // Kind::None.
                if (e.type == SDL_KEYDOWN && e.key.repeat)
                    break;
                r.kind = Kind::Input;
                r.event = InputEvent::keyEvent(
                    e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                    KeyCode::Back);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                r.kind = Kind::Background;
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                r.kind = Kind::Foreground;
            break;
        default:
            break;
    }
    return r;
}

}  // namespace engine
