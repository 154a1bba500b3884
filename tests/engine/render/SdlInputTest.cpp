/*
 * Feeds hand-made SDL events to SdlInput::translate and checks the engine event that comes back.
 * Each call gets one event and a window size of 540 x 960, so no window or event queue is
 * involved. The result's kind says whether there is an input event to read, a move to the
 * background or foreground, or nothing. Touch positions come out in window pixels counted from the
 * bottom left, for the mouse and for fingers alike.
 */
#include <gtest/gtest.h>

#include "engine/render/sdl/SdlInput.h"

namespace {

using engine::InputEvent;
using engine::SdlInput;

TEST(SdlInput, TheLeftMouseButtonIsOneFingerWithYFlippedToTheBottomLeftOrigin) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 100;
    SdlInput::Result r = SdlInput::translate(e, 540, 960);
    ASSERT_EQ(r.kind, SdlInput::Kind::Input);
    EXPECT_EQ(r.event.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(r.event.touchId, 0);
    EXPECT_FLOAT_EQ(r.event.x, 10);
    EXPECT_FLOAT_EQ(r.event.y, 859);  // row 100 from the top is row 859 from the bottom
    e.button.y = 0;
    EXPECT_FLOAT_EQ(SdlInput::translate(e, 540, 960).event.y, 959);  // the top row is inside
    e.button.y = 959;
    EXPECT_FLOAT_EQ(SdlInput::translate(e, 540, 960).event.y, 0);
    // SDL_Event is a union: without the reset, bytes of the button event would be read as fields
    // of the motion event.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = 0;  // no button held: not a touch
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::None);
    e.motion.state = SDL_BUTTON_LMASK;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).event.type, InputEvent::Type::TouchMove);
}

TEST(SdlInput, FingersAreTouchesOfTheirOwnScaledToTheWindowWithYFlipped) {
    struct Case {
        Uint32 sdlType;
        InputEvent::Type type;
        SDL_FingerID finger;
        float nx, ny;  // normalised, rows from the top
        float x, y;    // window pixels, rows from the bottom
    };
    // Worked through for the first row: 0.5 * 540 = 270, and 0.25 * 960 = row 240 from the top,
    // which is 959 - 240 = 719 from the bottom. An edge of 1.0 would give column 540 and row 960,
    // one past the last, so it is held to 539 and 959.
    const Case cases[] = {
        {SDL_FINGERDOWN, InputEvent::Type::TouchDown, 3, 0.5f, 0.25f, 270, 719},
        {SDL_FINGERMOTION, InputEvent::Type::TouchMove, 7, 0.1f, 0.0f, 54, 959},
        {SDL_FINGERUP, InputEvent::Type::TouchUp, 0, 0.0f, 0.9f, 0, 95},
        // the far edges (1.0) and stray values outside 0..1 stay inside the window
        {SDL_FINGERMOTION, InputEvent::Type::TouchMove, 1, 1.0f, 1.0f, 539, 0},
        {SDL_FINGERMOTION, InputEvent::Type::TouchMove, 1, -0.2f, 1.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nx);
        SDL_Event e{};
        e.type = c.sdlType;
        e.tfinger.fingerId = c.finger;
        e.tfinger.x = c.nx;
        e.tfinger.y = c.ny;
        const SdlInput::Result r = SdlInput::translate(e, 540, 960);
        ASSERT_EQ(r.kind, SdlInput::Kind::Input);
        EXPECT_EQ(r.event.type, c.type);
        EXPECT_EQ(r.event.touchId, int(c.finger));
        EXPECT_FLOAT_EQ(r.event.x, c.x);
        EXPECT_FLOAT_EQ(r.event.y, c.y);
    }
}

TEST(SdlInput, MouseEventsMadeUpFromFingersAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it makes from touches with this id. If they got through, one
    // finger would arrive twice, as itself and as the mouse's touch 0.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::None);
    // Press and release share the same SDL struct, so the button and the id set above still hold.
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::None);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    // The left button counts as held, which would otherwise make this a TouchMove, so the None
    // below can come only from the id.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::None);
}

TEST(SdlInput, EscapeIsTheBackKeyAndMinimisingSendsTheAppToTheBackground) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    SdlInput::Result r = SdlInput::translate(e, 540, 960);
    ASSERT_EQ(r.kind, SdlInput::Kind::Input);
    EXPECT_EQ(r.event.type, InputEvent::Type::KeyUp);
    EXPECT_EQ(int(r.event.key), 6);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::Background);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_EQ(SdlInput::translate(e, 540, 960).kind, SdlInput::Kind::Foreground);
}

}  // namespace
