// The recorder of windowed play: at most one event a frame for the game, each written as the
// script command that gives the game the same event in the same frame.
#include "app/donut/record/InputRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "tests/game/GameTest.h"

namespace {

using donut::InputRecorder;
using engine::InputEvent;
using Type = InputEvent::Type;

// The frame driver with listeners that note every touch and key the game gets, with its frame.
class InputRecorderTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note("down", t);
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("move", t); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("up", t); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) {
            seen.push_back(std::to_string(director->getTotalFrames() + 1) + " back");
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    void note(const char* what, engine::Touch* t) {
        seen.push_back(std::to_string(director->getTotalFrames() + 1) + " " + what + " " +
                       std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    }
    // One frame as the window runs it: the recorder hands on an event, then the frame.
    void windowFrame() {
        recorder.beforeFrame(director->getTotalFrames() + 1);
        frame();
    }
    static InputEvent touch(Type type, float x, float y, int finger = 0) {
        return InputEvent::touch(type, x, y, finger);
    }

    InputRecorder recorder{{"a header"}};
    std::vector<std::string> seen;  // "FRAME what x,y"
};

TEST_F(InputRecorderTest, OneEventAFrameAndEachAsItsCommandAfterTheFramesBetween) {
    for (int i = 0; i < 3; ++i)
        windowFrame();
    // A click within one frame: the up waits for the next.
    recorder.onInput(touch(Type::TouchDown, 10, 20));
    recorder.onInput(touch(Type::TouchUp, 10, 20));
    windowFrame();
    windowFrame();
    windowFrame();
    // The back key, pressed and let go.
    recorder.onInput(InputEvent::keyEvent(Type::KeyDown, engine::KeyCode::Back));
    windowFrame();
    recorder.onInput(InputEvent::keyEvent(Type::KeyUp, engine::KeyCode::Back));
    windowFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"4 down 10,20", "5 up 10,20", "8 back"}));
    EXPECT_EQ(recorder.finish(9),
              "# a header\nframes 3\ndown 10,20\nup 10,20\nframes 2\nback\n"
              "frames 1\n");
}

TEST_F(InputRecorderTest, MovesFasterThanTheFramesJoinIntoTheLatest) {
    recorder.onInput(touch(Type::TouchDown, 0, 0));
    windowFrame();
    for (float x : {5.0f, 6.0f, 7.5f})
        recorder.onInput(touch(Type::TouchMove, x, 1));
    recorder.onInput(touch(Type::TouchUp, 8, 1));
    windowFrame();
    windowFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"1 down 0,0", "2 move 7,1", "3 up 8,1"}));
    EXPECT_EQ(recorder.finish(3), "# a header\ndown 0,0\nmove 7.5,1\nup 8,1\n");
}

TEST_F(InputRecorderTest, OneFingerCountsAndACancelledTouchEndsAsALiftedFinger) {
    recorder.onInput(touch(Type::TouchDown, 1, 1, 4));
    recorder.onInput(touch(Type::TouchDown, 50, 50, 9));  // a second finger
    recorder.onInput(touch(Type::TouchMove, 52, 50, 9));
    recorder.onInput(touch(Type::TouchCancel, 2, 2, 4));
    recorder.onInput(touch(Type::TouchUp, 53, 50, 9));
    for (int i = 0; i < 4; ++i)
        windowFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"1 down 1,1", "2 up 2,2"}));
    EXPECT_EQ(recorder.waiting(), 0u);
}

TEST_F(InputRecorderTest, GapsLongerThanOneFramesCommandAreSplit) {
    recorder.onInput(touch(Type::TouchDown, 1, 1));
    recorder.beforeFrame(216000 + 5);
    EXPECT_EQ(recorder.finish(216000 + 5), "# a header\nframes 216000\nframes 4\ndown 1,1\n");
}

}  // namespace
