// The shapes of the monkey's events as the frames of input they become.
#include <gtest/gtest.h>

#include "app/donut/monkey/MonkeyDice.h"
#include "app/donut/monkey/MonkeyEvent.h"

namespace {

using donut::MonkeyEvent;
using donut::MonkeyFinger;
using engine::InputEvent;
using Type = InputEvent::Type;

// The numbers down and up are frames counted from the event's start. The end point matters only
// when moves is true.
MonkeyFinger finger(int id, float x0, float y0, float x1, float y1, int down, int up, bool moves) {
    MonkeyFinger f;
    f.id = id;
    f.fromX = x0;
    f.fromY = y0;
    f.toX = x1;
    f.toY = y1;
    f.down = down;
    f.up = up;
    f.moves = moves;
    return f;
}

// Frame by frame: "d0" (finger 0 down), "m0", "u0", "K" (key down), "k" (key up).
std::vector<std::string> outline(const MonkeyEvent& e) {
    // Each frame gives one string, empty when nothing happens in it, so an index in this list is
    // the frame's number.
    std::vector<std::string> frames;
    for (const auto& frame : e.frameInputs()) {
        std::string text;
        for (const InputEvent& in : frame) {
            switch (in.type) {
                case Type::TouchDown:
                    text += "d" + std::to_string(in.touchId);
                    break;
                case Type::TouchMove:
                    text += "m" + std::to_string(in.touchId);
                    break;
                case Type::TouchUp:
                    text += "u" + std::to_string(in.touchId);
                    break;
                case Type::KeyDown:
                    // Any key but Back becomes "?", which no expected outline contains, so a wrong
                    // key fails the comparison.
                    text += in.key == engine::KeyCode::Back ? "K" : "?";
                    break;
                case Type::KeyUp:
                    text += in.key == engine::KeyCode::Back ? "k" : "?";
                    break;
                default:
                    text += "?";
            }
        }
        frames.push_back(text);
    }
    return frames;
}

struct Shape {
    const char* name;
    MonkeyEvent::Kind kind;
    std::vector<MonkeyFinger> fingers;
    // This is the length the event asks for, not always the number of frames it yields: the long
    // press asks for 1 but lifts its finger in frame 5, so it becomes 6 frames.
    int frames;
    std::vector<std::string> expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the struct's raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class MonkeyEventShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MonkeyEventShapes, BecomeTheirFramesOfInput) {
    const Shape& s = GetParam();
    MonkeyEvent e;
    e.kind = s.kind;
    e.fingers = s.fingers;
    e.frames = s.frames;
    EXPECT_EQ(outline(e), s.expected);
}

// In the overlap case finger 1 goes down in frame 1, moves in frame 2 and comes up in frame 3
// together with finger 0, in the order of the finger list. The back key goes down and up within
// frame 0. The names become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, MonkeyEventShapes,
    ::testing::Values(Shape{"tap",
                            MonkeyEvent::Kind::Tap,
                            {finger(0, 5, 6, 5, 6, 0, 2, false)},
                            4,
                            {"d0", "", "u0", ""}},
                      Shape{"long_press_holds_still",
                            MonkeyEvent::Kind::LongPress,
                            {finger(0, 5, 6, 5, 6, 0, 5, false)},
                            1,
                            {"d0", "", "", "", "", "u0"}},
                      Shape{"drag_moves_every_frame_between",
                            MonkeyEvent::Kind::Drag,
                            {finger(0, 0, 0, 40, 80, 0, 4, true)},
                            6,
                            {"d0", "m0", "m0", "m0", "u0", ""}},
                      Shape{
                          "two_fingers_overlap",
                          MonkeyEvent::Kind::MultiTouch,
                          {finger(0, 1, 1, 1, 1, 0, 3, false), finger(1, 9, 9, 19, 9, 1, 3, true)},
                          5,
                          {"d0", "d1", "m1", "u0u1", ""}},
                      Shape{"back_key", MonkeyEvent::Kind::Back, {}, 3, {"Kk", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyEvent, ADragMovesEvenlyAndComesUpAtItsEnd) {
    MonkeyEvent e;
    e.kind = MonkeyEvent::Kind::Drag;
    // The finger goes down in frame 1 rather than 0, so frame 0 is left without input, and coming
    // up in frame 5 makes six frames in all.
    e.fingers = {finger(2, 10, 20, 50, 100, 1, 5, true)};
    const auto frames = e.frameInputs();
    ASSERT_EQ(frames.size(), 6u);
    // The way is split into up - down = 4 equal steps of 10 and 20. In frame 3, two steps in, the
    // finger is at 10 + 2 * 10 = 30 and 20 + 2 * 20 = 60.
    const float xs[] = {10, 20, 30, 40, 50};
    const float ys[] = {20, 40, 60, 80, 100};
    for (int f = 1; f <= 5; ++f) {
        // Exactly one input per frame also means that the last frame holds the lift alone, with no
        // move before it; the lift itself carries the end point.
        ASSERT_EQ(frames[size_t(f)].size(), 1u) << f;
        const InputEvent& in = frames[size_t(f)][0];
        EXPECT_EQ(in.touchId, 2);
        EXPECT_FLOAT_EQ(in.x, xs[f - 1]) << f;
        EXPECT_FLOAT_EQ(in.y, ys[f - 1]) << f;
    }
    EXPECT_EQ(frames[5][0].type, Type::TouchUp);
}

TEST(MonkeyEvent, AFingerThatHoldsStillComesUpWhereItWentDown) {
    MonkeyEvent e;
    e.kind = MonkeyEvent::Kind::Tap;
    // The end point is deliberately far away: with moves false it must be ignored, and the lift in
    // frame 1 must repeat 10, 20.
    e.fingers = {finger(0, 10, 20, 300, 400, 0, 1, false)};
    const auto frames = e.frameInputs();
    EXPECT_FLOAT_EQ(frames[1][0].x, 10);
    EXPECT_FLOAT_EQ(frames[1][0].y, 20);
}

TEST(MonkeyEvent, DescribesItsKindPointsAndAim) {
    MonkeyEvent e;
    e.kind = MonkeyEvent::Kind::Drag;
    e.fingers = {finger(0, 1, 2, 3, 4, 0, 3, true)};
    e.aim = "**/tiantianquan";
    // Coordinates are written with one decimal, and the aim follows after "on".
    EXPECT_EQ(e.describe(), "drag 1.0,2.0 -> 3.0,4.0 on **/tiantianquan");
}

TEST(MonkeyDice, OneSeedGivesOneStreamAndAnotherSeedAnother) {
    donut::MonkeyDice a(7), b(7), c(8);
    int same = 0, differ = 0;
    for (int i = 0; i < 100; ++i) {
        // Each turn draws once from all three dice, so equal positions in the streams are
        // compared. Two unrelated draws below 1000 agree once in a thousand, which leaves ample
        // room above 90.
        const int x = a.below(1000);
        same += x == b.below(1000);
        differ += x != c.below(1000);
    }
    EXPECT_EQ(same, 100);
    EXPECT_GT(differ, 90);
}

TEST(MonkeyDice, StaysInItsRanges) {
    donut::MonkeyDice dice(3);
    for (int i = 0; i < 2000; ++i) {
        const int n = dice.between(-2, 2);
        EXPECT_TRUE(n >= -2 && n <= 2) << n;
        // The range of real leaves out its upper end, while between includes both of its ends.
        const float r = dice.real(1.5f, 2.5f);
        EXPECT_TRUE(r >= 1.5f && r < 2.5f) << r;
        // The bound of below is exclusive, so a bound of 1 leaves 0 as the sole result.
        EXPECT_EQ(dice.below(1), 0);
    }
}

TEST(MonkeyDice, WeightsGiveTheirSharesAndAZeroWeightNever) {
    donut::MonkeyDice dice(11);
    // The weights add up to 10, so the expected shares are 0.1, 0, 0.3 and 0.6.
    const std::vector<int> weights = {1, 0, 3, 6};
    int counts[4] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        ++counts[dice.weighted(weights)];
    // The zero weight is checked exactly, not within a tolerance, since a single draw of it would
    // already be wrong.
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / double(draws), 0.1, 0.015);
    EXPECT_NEAR(counts[2] / double(draws), 0.3, 0.015);
    EXPECT_NEAR(counts[3] / double(draws), 0.6, 0.015);
}

}  // namespace
