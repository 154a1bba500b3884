// The bot's moves at the machine's stations, decided from a state and a scene made up by the
// test: what it touches next at each step, and when it waits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/donut/autoplay/BotMoves.h"
#include "app/donut/autoplay/DoughMoves.h"
#include "tests/app/autoplay/FakeScene.h"

namespace {

using donut::BotDecision;
using donut::BotMove;
using donut::BotPlan;
using donut::BotState;
using donut::BotView;

// A state with a station open. makeStep stays 3 whichever station is asked for, although the
// machine cases further down use 3 for the mold only, so the station's class name and its own step
// have to pick the move.
BotState atStation(const char* cls, int step) {
    BotState s;
    s.scene = 5;
    s.makeStep = 3;
    s.donut = 1;
    s.station = cls;
    s.stationStep = step;
    return s;
}

BotDecision decide(const BotState& s, const FakeScene& scene, double settled, BotPlan& plan) {
    return donut::BotMoves::next(BotView{s, scene, settled, plan});
}

// What a decision does, as one text: "wait", "tap AIM" or "drag AIM".
std::string what(const BotDecision& d) {
    // Wait leaves the switch for the return after it, which also gives the function a result on
    // every path.
    switch (d.move.kind) {
        case BotMove::Kind::Tap:
            return "tap " + d.move.aim;
        case BotMove::Kind::Drag:
            return "drag " + d.move.aim;
        case BotMove::Kind::Back:
            return "back";
        case BotMove::Kind::Wait:
            break;
    }
    return "wait";
}

// FakeScene compares paths as plain text and does not expand the asterisks. Each prefix therefore
// has to be spelled exactly as the moves ask for it, or find answers nothing.
const std::string kFryer = "**/youzha_view/root/";

// Every fryer node is present in every case, so a wait can come only from the step, the turn, the
// settled value or the plan, and not from a node that could not be found.
FakeScene fryer() {
    FakeScene scene;
    scene.add(kFryer + "kaiguan", 270, 280)
        .add(kFryer + "tiantianquan", 130, 600)
        .add(kFryer + "tiantianquan_zha", 270, 500)
        .add(kFryer + "kuang", 460, 460)
        .add(kFryer + "reng", 80, 460);
    return scene;
}

// One row of the fryer table: the inputs of a single decision and the text that what() must give
// for it.
struct FryerCase {
    const char* name;
    int step;
    int turned;
    double settled;
    bool burn;   // the plan lets the first ring burn
    bool burnt;  //   and it has burnt already
    std::string expected;
};

// googletest finds this overload through the argument's namespace and prints the case's name in
// failures instead of the bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const FryerCase& c, std::ostream* os) {
    *os << c.name;
}

class FryerMoves : public ::testing::TestWithParam<FryerCase> {};

// The two burn flags go into the station part of a new plan for each case, so nothing carries over
// from one row to the next.
TEST_P(FryerMoves, AnswerTheStepTheTurnAndThePlan) {
    const FryerCase& c = GetParam();
    BotState s = atStation("MakeYouZhaView", c.step);
    s.fryerTurned = c.turned;
    BotPlan plan;
    plan.station.burn = c.burn;
    plan.station.burnt = c.burnt;
    EXPECT_EQ(what(decide(s, fryer(), c.settled, plan)), c.expected);
}

// Rows differ in as few inputs as possible. At step 5 with settled 0.2, turned 0 gives a tap and
// turned 1 a drag to the basket. With burn set and burnt not yet, the bot waits instead, and once
// burnt is true too it turns the ring as usual. The row names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, FryerMoves,
    ::testing::Values(FryerCase{"Opening", 1, 0, 2, false, false, "wait"},
                      FryerCase{"FireOnBeforeItTakesATap", 2, 0, 0.1, false, false, "wait"},
                      FryerCase{"FireOn", 2, 0, 1, false, false, "tap " + kFryer + "kaiguan"},
                      FryerCase{"RingStillSlidingIn", 3, 0, 0.3, false, false, "wait"},
                      FryerCase{
                          "RingIntoTheOil", 3, 0, 1, false, false,
                          "drag " + kFryer + "tiantianquan to " + kFryer + "tiantianquan_zha"},
                      FryerCase{"Frying", 4, 0, 3, false, false, "wait"},
                      FryerCase{"GoldenFirstSideIsTurned", 5, 0, 0.2, false, false,
                                "tap " + kFryer + "tiantianquan_zha"},
                      FryerCase{"GoldenBothSidesIntoTheBasket", 5, 1, 0.2, false, false,
                                "drag " + kFryer + "tiantianquan_zha to " + kFryer + "kuang"},
                      FryerCase{"GoldenLeftToBurn", 5, 0, 2, true, false, "wait"},
                      FryerCase{"TheFreshRingAfterTheBurntOne", 5, 0, 0.2, true, true,
                                "tap " + kFryer + "tiantianquan_zha"},
                      FryerCase{"BurntIntoTheBin", 6, 0, 0.2, true, false,
                                "drag " + kFryer + "tiantianquan_zha to " + kFryer + "reng"},
                      FryerCase{"FireOff", 7, 1, 1, false, false, "tap " + kFryer + "kaiguan"}),
    [](const auto& info) { return std::string(info.param.name); });

// The decision itself is ignored, as the test is about its side effect: choosing the throw at step
// 6 marks the burn as done in the plan. Later step 5 decisions with that plan then turn the fresh
// ring. The table's rows are registered as Steps/FryerMoves, so this plain test is a separate
// suite and has no parameter.
TEST(FryerMoves, ThrowingTheBurntRingAwayEndsThePlannedBurn) {
    BotPlan plan;
    plan.station.burn = true;
    decide(atStation("MakeYouZhaView", 6), fryer(), 0.2, plan);
    EXPECT_TRUE(plan.station.burnt);
}

const std::string kDough = "**/roumian_view/root/";
// The second ** stands for the levels between the tray view and its pages, and tool1, tool2 or
// tool3 follows directly after it.
const std::string kTray = "**/roumian_tool_view/**/";

// One row of the dough table. The shown list holds only what differs from the nodes that the test
// puts into every scene.
struct DoughCase {
    const char* name;
    int step;
    double settled;
    // Nodes shown beside the tray items and the bowl: "wan/jidan" (in the bowl), "jidan" (the
    // egg held over it), "tool3/qiaokeli" (chocolate on the tray), "lvdeng" (mixing).
    std::vector<std::string> shown;
    std::string expected;
};

void PrintTo(const DoughCase& c, std::ostream* os) {
    *os << c.name;
}

class DoughMoves : public ::testing::TestWithParam<DoughCase> {};

// The switch, handle, gate, bowl and tray items are in the scene at every step, so the step has to
// select among them. The extra nodes of a row then say how far that step has got.
TEST_P(DoughMoves, FillTheBowlInTurnAndWorkTheMachine) {
    const DoughCase& c = GetParam();
    FakeScene scene;
    scene.add(kDough + "wan", 140, 450)
        .add(kDough + "kaiguan", 80, 320)
        .add(kDough + "kai", 200, 320)
        .add(kDough + "xuanzhuan", 490, 560)
        .add(kDough + "zhamen_kai", 380, 410)
        .add(kTray + "tool1/mianfen", 135, 157)
        .add(kTray + "tool2/niunai", 135, 157);
    // These three stay on the tray even in rows where they are already in the bowl. The matching
    // "wan/" node, not an item missing from the tray, is what tells the bot to go on to the next
    // one.
    for (const char* item : {"jidan", "huangyou", "tang"})
        scene.add(kTray + "tool3/" + item, 100, 157);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "tool3/qiaokeli" goes under the tray, while "jidan" goes under the dough view and becomes
    // the egg held over the bowl, a different node from the egg on the tray.
    for (const std::string& n : c.shown)
        scene.add(n.rfind("tool3/", 0) == 0 ? kTray + n : kDough + n, 100, 100);
    BotPlan plan;
    EXPECT_EQ(what(decide(atStation("MakeRouMianView", c.step), scene, c.settled, plan)),
              c.expected);
}

// Step 4 is the long one. An empty bowl asks for the egg, a held egg for a tap, and an egg in the
// bowl for the butter. With all three items in, the bot drags chocolate if the tray has it and
// otherwise waits. At step 2, settled 0.5 is too early and 1.5 is enough, but flour already in the
// bowl means a wait even at 1.8.
INSTANTIATE_TEST_SUITE_P(
    Steps, DoughMoves,
    ::testing::Values(
        DoughCase{"FlourPageStillSlidingIn", 2, 0.5, {}, "wait"},
        DoughCase{"Flour", 2, 1.5, {}, "drag " + kTray + "tool1/mianfen to " + kDough + "wan"},
        DoughCase{"FlourPouring", 2, 1.8, {"wan/mianfen"}, "wait"},
        DoughCase{"Milk", 3, 1.5, {}, "drag " + kTray + "tool2/niunai to " + kDough + "wan"},
        DoughCase{"EggFirst", 4, 1.5, {}, "drag " + kTray + "tool3/jidan to " + kDough + "wan"},
        DoughCase{"TheEggOverTheBowlIsTapped", 4, 2, {"jidan"}, "tap " + kDough + "jidan"},
        DoughCase{"ThenButter",
                  4,
                  2,
                  {"wan/jidan"},
                  "drag " + kTray + "tool3/huangyou to " + kDough + "wan"},
        DoughCase{"ChocolateWhenTheTrayOffersIt",
                  4,
                  3,
                  {"wan/jidan", "wan/huangyou", "wan/tang", "tool3/qiaokeli"},
                  "drag " + kTray + "tool3/qiaokeli to " + kDough + "wan"},
        DoughCase{
            "NoChocolateForPlainDough", 4, 3, {"wan/jidan", "wan/huangyou", "wan/tang"}, "wait"},
        DoughCase{"Switch", 5, 1.5, {}, "drag " + kDough + "kaiguan to " + kDough + "kai"},
        DoughCase{"Mixing", 5, 1.5, {"lvdeng"}, "wait"},
        DoughCase{
            "Kneading", 6, 1.5, {}, "drag " + kDough + "xuanzhuan to " + kDough + "xuanzhuan"},
        DoughCase{"Gate", 7, 1.5, {}, "tap " + kDough + "zhamen_kai"}),
    [](const auto& info) { return std::string(info.param.name); });

// The kneading drag starts and ends on the same node, so its length has to come from the number of
// steps, at least 128 here. Equal x at both ends checks that the finger finishes at the handle's
// own x.
TEST(DoughMoves, OneRubHasMoreMovesThanTheKneadingNeeds) {
    FakeScene scene;
    scene.add(kDough + "xuanzhuan", 490, 560);
    BotPlan plan;
    const BotDecision d = decide(atStation("MakeRouMianView", 6), scene, 2, plan);
    EXPECT_GE(d.move.steps, 128);
    EXPECT_FLOAT_EQ(d.move.x, d.move.toX);  // on the handle all along
}

const std::string kDecoration = "**/jiangzhi_view/root/";

// Each group holds a single item, numbered as in the test's plan: glaze 3, drizzle 5, sprinkles
// 10. A move that asked for another number would find no node.
FakeScene decoration() {
    FakeScene scene;
    scene.add(kDecoration + "tiantianquan", 270, 560)
        .add(kDecoration + "ban", 240, 760)
        .add(kDecoration + "jiang/jiang#3", 300, 270)
        .add(kDecoration + "cailiao/cailiao1#5", 400, 380)
        .add(kDecoration + "cailiao/cailiao2#10", 300, 260);
    return scene;
}

// One state is carried through the whole station. At each stage the plan's item is dragged while
// made does not show it yet. When made shows it but the step has not moved on, the bot waits, so
// nothing is dipped or poured twice.
TEST(DecorationMoves, DipPourPourAndBoardWithThePlansItems) {
    BotPlan plan;
    plan.station.glaze = 3;
    plan.station.drizzle = 5;
    plan.station.sprinkles = 10;
    BotState s = atStation("MakeJiangZhiView", 2);
    const FakeScene scene = decoration();
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)),
              "drag " + kDecoration + "tiantianquan to " + kDecoration + "jiang/jiang#3");
    s.made.jiang = 3;  // dipping: the step moves on by itself
    EXPECT_EQ(what(decide(s, scene, 0.8, plan)), "wait");
    s.stationStep = 3;
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)), "wait");  // the panel slides in
    EXPECT_EQ(what(decide(s, scene, 1.5, plan)),
              "drag " + kDecoration + "cailiao/cailiao1#5 to " + kDecoration + "tiantianquan");
    // Step 4 acts at settled 0.5, where step 3 still had to wait for its panel.
    s.stationStep = 4;
    s.made.caiLiao1 = 5;
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)),
              "drag " + kDecoration + "cailiao/cailiao2#10 to " + kDecoration + "tiantianquan");
    s.made.caiLiao2 = 10;
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)), "wait");  // pouring
    s.stationStep = 5;
    const BotDecision last = decide(s, scene, 0.5, plan);
    EXPECT_EQ(what(last), "drag " + kDecoration + "tiantianquan to " + kDecoration + "ban");
    // The drag to the board is the donut's last move, and the decision carries that fact to its
    // caller.
    EXPECT_TRUE(last.donutFinished);
}

// Skipping the sprinkles means leaving from step 4, without ever reaching step 5. The drag to the
// board made here must therefore report the donut as finished, just as the one at step 5 does.
TEST(DecorationMoves, WithoutSprinklesTheRingGoesToTheBoardAtTheSprinklesStep) {
    BotPlan plan;
    plan.station.skipSprinkles = true;
    BotState s = atStation("MakeJiangZhiView", 4);
    s.made.caiLiao1 = 5;
    const BotDecision d = decide(s, decoration(), 0.5, plan);
    EXPECT_EQ(what(d), "drag " + kDecoration + "tiantianquan to " + kDecoration + "ban");
    EXPECT_TRUE(d.donutFinished);
}

// The four steps need different patience. The dough drag waits at 0.5 and goes at 1.5, the shape
// is tapped at 0.5 and the lever already at 0.1. At step 4 there is nothing to touch, although all
// the nodes are still in the scene.
TEST(MoldMoves, DoughOntoThePressThenTheShapeThenTheLever) {
    const std::string mold = "**/moju_view/root/";
    FakeScene scene;
    scene.add(mold + "miantuan", 95, 550)
        .add(mold + "miantuan_ya", 270, 400)
        .add(mold + "xingzhuang#2", 200, 270)
        .add(mold + "guan", 460, 550);
    BotPlan plan;
    plan.station.shape = 2;
    BotState s = atStation("MakeMoJuView", 1);
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)), "wait");  // popping in
    EXPECT_EQ(what(decide(s, scene, 1.5, plan)),
              "drag " + mold + "miantuan to " + mold + "miantuan_ya");
    s.stationStep = 2;
    EXPECT_EQ(what(decide(s, scene, 0.5, plan)), "tap " + mold + "xingzhuang#2");
    s.stationStep = 3;
    EXPECT_EQ(what(decide(s, scene, 0.1, plan)), "tap " + mold + "guan");
    s.stationStep = 4;
    EXPECT_EQ(what(decide(s, scene, 0.1, plan)), "wait");
}

// One row of the machine table. The donut number is 1 or 2 while donuts are being made, and the
// row with both done uses 3.
struct MachineCase {
    const char* name;
    int step;
    int donut;
    std::string expected;
};

void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.name;
}

class MachineMoves : public ::testing::TestWithParam<MachineCase> {};

// No station is set in the state, so the decision comes from makeStep. Steps 2 to 5 lead to jiqi1
// to jiqi4, the step less one: step 4 taps jiqi3. The next button is in the scene for every row
// but may be tapped only at step 6.
TEST_P(MachineMoves, TapTheActiveStationOrTheNextButton) {
    const MachineCase& c = GetParam();
    FakeScene scene;
    for (int n = 1; n <= 4; ++n)
        scene.add("**/make_view/root/jiqi" + std::to_string(n), 100.0f * n, 400);
    scene.add("**/mainbtn_next", 480, 170);
    BotState s;
    s.scene = 5;
    s.makeStep = c.step;
    s.donut = c.donut;
    BotPlan plan;
    EXPECT_EQ(what(decide(s, scene, 1, plan)), c.expected);
}

// Steps 3 and 5 are tried with donut 2 and steps 2 and 4 with donut 1. The expected machine
// follows the step in each of them.
INSTANTIATE_TEST_SUITE_P(
    Steps, MachineMoves,
    ::testing::Values(MachineCase{"OrderOnItsWay", 1, 1, "wait"},
                      MachineCase{"Dough", 2, 1, "tap **/make_view/root/jiqi1"},
                      MachineCase{"Mold", 3, 2, "tap **/make_view/root/jiqi2"},
                      MachineCase{"Fryer", 4, 1, "tap **/make_view/root/jiqi3"},
                      MachineCase{"Decoration", 5, 2, "tap **/make_view/root/jiqi4"},
                      MachineCase{"BothDonutsDone", 6, 3, "tap **/mainbtn_next"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MachineMoves, NothingIsTouchedWhileTheLoadingViewCoversTheScreen) {
    FakeScene scene;
    scene.add("**/make_view/root/jiqi1", 100, 400);
    BotState s;
    s.scene = 5;
    s.makeStep = 2;
    s.donut = 1;
    // Apart from this flag and a longer settled value, the state is that of the Dough row above,
    // which taps jiqi1. The wait can thus come only from the loading view.
    s.loading = true;
    BotPlan plan;
    EXPECT_EQ(what(decide(s, scene, 3, plan)), "wait");
}

}  // namespace
