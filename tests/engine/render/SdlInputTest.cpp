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
    SdlInput::Result r = SdlInput::translate(e, 960);
    ASSERT_EQ(r.kind, SdlInput::Kind::Input);
    EXPECT_EQ(r.event.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(r.event.touchId, 0);
    EXPECT_FLOAT_EQ(r.event.x, 10);
    EXPECT_FLOAT_EQ(r.event.y, 859);  // row 100 from the top is row 859 from the bottom
    e.button.y = 0;
    EXPECT_FLOAT_EQ(SdlInput::translate(e, 960).event.y, 959);  // the top row is inside
    e.button.y = 959;
    EXPECT_FLOAT_EQ(SdlInput::translate(e, 960).event.y, 0);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = 0;  // no button held: not a touch
    EXPECT_EQ(SdlInput::translate(e, 960).kind, SdlInput::Kind::None);
    e.motion.state = SDL_BUTTON_LMASK;
    EXPECT_EQ(SdlInput::translate(e, 960).event.type, InputEvent::Type::TouchMove);
}

TEST(SdlInput, EscapeIsTheBackKeyAndMinimisingSendsTheAppToTheBackground) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    SdlInput::Result r = SdlInput::translate(e, 960);
    ASSERT_EQ(r.kind, SdlInput::Kind::Input);
    EXPECT_EQ(r.event.type, InputEvent::Type::KeyUp);
    EXPECT_EQ(int(r.event.key), 6);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_EQ(SdlInput::translate(e, 960).kind, SdlInput::Kind::Background);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_EQ(SdlInput::translate(e, 960).kind, SdlInput::Kind::Foreground);
}

}  // namespace
