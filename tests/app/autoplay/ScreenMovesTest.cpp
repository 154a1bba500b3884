// The bot's moves on the front screens, the packaging screen and the eating show, decided from a
// state and a scene made up by the test.
#include <gtest/gtest.h>

#include <string>

#include "app/donut/autoplay/BotMoves.h"
#include "tests/app/autoplay/FakeScene.h"

namespace {

using donut::BotDecision;
using donut::BotMove;
using donut::BotPlan;
using donut::BotState;
using donut::BotView;

// Only the scene number is set. The other fields keep their defaults, so a test states just what
// matters to its decision.
BotState onScene(int scene) {
    BotState s;
    s.scene = scene;
    return s;
}

// The plan goes in by reference because a decision may write to it. A test that asks several times
// in a row passes the same plan so that this memory carries over.
BotDecision decide(const BotState& s, const FakeScene& scene, double settled, BotPlan& plan) {
    return donut::BotMoves::next(BotView{s, scene, settled, plan});
}

// "wait", or "tap AIM" / "drag AIM".
std::string what(const BotDecision& d) {
    if (d.move.kind == BotMove::Kind::Tap)
        return "tap " + d.move.aim;
    if (d.move.kind == BotMove::Kind::Drag)
        return "drag " + d.move.aim;
    return d.move.kind == BotMove::Kind::Back ? "back" : "wait";
}

// State and nodes are the same in both calls. Only the settled value differs: at 0.3 the bot holds
// back, at 1.0 it taps.
TEST(FrontMoves, TheConsentIsAgreedToOnceTheDialogTakesTouches) {
    FakeScene scene;
    scene.add("**/di/agree", 270, 520);
    BotPlan plan;
    EXPECT_EQ(what(decide(onScene(0), scene, 0.3, plan)), "wait");
    EXPECT_EQ(what(decide(onScene(0), scene, 1.0, plan)), "tap **/di/agree");
}

TEST(FrontMoves, TheModelSelectionTakesThePlansModelThenSure) {
    FakeScene scene;
    scene.add("**/model#1", 150, 500).add("**/model#2", 400, 500).add("**/sure", 270, 250);
    BotPlan plan;
    plan.model = 2;
    BotState s = onScene(4);
    s.selectModel = 0;
    EXPECT_EQ(what(decide(s, scene, 1, plan)), "wait");  // the choices are coming in
    EXPECT_EQ(what(decide(s, scene, 3, plan)), "tap **/model#2");
    s.selectModel = 1;  // another model is picked: the plan's is taken instead
    EXPECT_EQ(what(decide(s, scene, 3, plan)), "tap **/model#2");
    s.selectModel = 2;
    EXPECT_EQ(what(decide(s, scene, 3, plan)), "tap **/sure");
}

// A model node is there and settled is 3, which is enough for a model tap in the selection test
// above. The pop-up named in the state has to be dealt with first.
TEST(FrontMoves, TheRatingPromptIsTurnedDown) {
    FakeScene scene;
    scene.add("**/model#1", 150, 500).add("**/quxiao", 200, 300);
    BotState s = onScene(4);
    s.popups = {"PingFenView"};
    BotPlan plan;
    EXPECT_EQ(what(decide(s, scene, 3, plan)), "tap **/quxiao");
}

// The hidden button is found by its path but has visible set to false. Settled is already 3 there,
// so visibility alone makes the bot wait. The shown button at settled 1 checks the other condition
// by itself.
TEST(FrontMoves, HomeStartsOnceTheButtonShows) {
    FakeScene hidden;
    hidden.add("**/start", 270, 380, false);
    BotPlan plan;
    EXPECT_EQ(what(decide(onScene(2), hidden, 3, plan)), "wait");
    FakeScene shown;
    shown.add("**/start", 270, 380);
    EXPECT_EQ(what(decide(onScene(2), shown, 1, plan)), "wait");  // the title is coming in
    EXPECT_EQ(what(decide(onScene(2), shown, 3, plan)), "tap **/start");
}

// The packaging screen with its strip window at the bottom showing the items at x 60..420.
FakeScene packaging(const std::string& prefix) {
    // The window box spans x 20 to 420 and item n is centred at 60 + 100 × (n - 1). Items 1 to 4
    // (60, 160, 260, 360) are inside it and item 5, at 460, is not. Every item is flagged visible,
    // so only a comparison with the window's box can tell which ones can be touched.
    FakeScene scene;
    scene.box("**/quyu", 20, 100, 400, 80);
    for (int n = 1; n <= 12; ++n)
        scene.add("**/" + prefix + std::to_string(n), 60.0f + 100.0f * float(n - 1), 140);
    scene.add("**/tiantianquan1", 100, 335).add("**/tiantianquan2", 260, 335);
    return scene;
}

TEST(PackMoves, TheBoxOfThePlanWhenTheStripShowsItElseOneItShows) {
    BotPlan plan;
    plan.box = 3;
    BotState s = onScene(6);
    EXPECT_EQ(what(decide(s, packaging("hezixuanze_"), 0.5, plan)), "wait");  // sliding in
    const BotDecision d = decide(s, packaging("hezixuanze_"), 1, plan);
    EXPECT_EQ(what(d), "tap **/hezixuanze_3");
    // Item 3 sits at 60 + 100 × 2 = 260, so the tap goes to the item's own centre.
    EXPECT_FLOAT_EQ(d.move.x, 260);
    // Item 9 is centred at 860, far beyond the window's right edge at 420, so the first item
    // inside the window is taken instead.
    plan.box = 9;  // outside the window
    EXPECT_EQ(what(decide(s, packaging("hezixuanze_"), 1, plan)), "tap **/hezixuanze_1");
}

// Each scene stands for one stage of the packing, and the nodes it holds move the decision on. Two
// visible slots call for the first donut, one for the second, and none, with the lid's node
// present, for the tap that closes the box.
TEST(PackMoves, DonutsIntoTheFreeSlotsThenTheLidThenTheRibbonThenNext) {
    BotPlan plan;
    plan.ribbon = 2;
    BotState s = onScene(6);
    s.dressHeZi = 4;
    FakeScene twoFree = packaging("hezixuanze_");
    twoFree.add("**/quan", 220, 565).add("**/quan", 400, 565);
    EXPECT_EQ(what(decide(s, twoFree, 1, plan)), "drag **/tiantianquan1 to **/quan");
    FakeScene oneFree = packaging("hezixuanze_");
    oneFree.add("**/quan", 220, 565, false).add("**/quan", 400, 565);
    const BotDecision second = decide(s, oneFree, 1, plan);
    EXPECT_EQ(what(second), "drag **/tiantianquan2 to **/quan");
    // The slot at 220 is still in the scene but hidden. The drag has to end at the visible one, at
    // 400, and not at the first match for the path.
    EXPECT_FLOAT_EQ(second.move.toX, 400);
    FakeScene full = packaging("hezixuanze_");
    full.add("**/kai/*", 310, 700);
    EXPECT_EQ(what(decide(s, full, 1, plan)), "tap **/kai/*");
    FakeScene closed = packaging("caidaixuanze_");
    closed.add("**/guan", 310, 650);
    EXPECT_EQ(what(decide(s, closed, 1, plan)), "tap **/caidaixuanze_2");
    // The ribbon now matches the plan and the next button has appeared, so the ribbon strip, still
    // in the scene, is left alone.
    s.dressCaiDai = 2;
    closed.add("**/mainbtn_next", 480, 170);
    EXPECT_EQ(what(decide(s, closed, 1, plan)), "tap **/mainbtn_next");
}

// One scene serves all three decisions. The close button is there throughout but is tapped only
// while the state lists the pop-up, and once the mouth node is added it goes before the box, whose
// node is still present.
TEST(ShowMoves, ThePopUpIsClosedAndTheBoxOpenedBeforeTheMouth) {
    BotPlan plan;
    BotState s = onScene(7);
    s.popups = {"CaiNiXiHuanView"};
    FakeScene scene;
    scene.add("**/btn_close", 480, 740).add("**/guan/*", 270, 390).add("**/back", 380, 160);
    EXPECT_EQ(what(decide(s, scene, 1, plan)), "tap **/btn_close");
    s.popups.clear();
    EXPECT_EQ(what(decide(s, scene, 1, plan)), "tap **/guan/*");
    scene.add("**/zui", 90, 740);
    EXPECT_EQ(what(decide(s, scene, 1, plan)), "tap **/zui");
}

TEST(ShowMoves, EveryTargetIsBittenInTurnAndOnceEatenTheWayBack) {
    BotPlan plan;
    FakeScene scene;
    scene.add("**/time", 450, 740).add("**/back", 380, 160);
    for (int t = 1; t <= 3; ++t)
        scene.add("**/flag/*", 100.0f * float(t), 400);
    const BotState s = onScene(7);
    // Three targets stand at x 100, 200 and 300, and the fourth decision starts again at 100.
    // State and scene do not change inside the loop, so the turn has to be remembered in the plan,
    // the one argument that can be written to.
    for (float x : {100.0f, 200.0f, 300.0f, 100.0f}) {
        const BotDecision d = decide(s, scene, 1, plan);
        ASSERT_EQ(d.move.kind, BotMove::Kind::Tap);
        EXPECT_FLOAT_EQ(d.move.x, x);
    }
    // The targets are still in the scene. The node added here is what makes the bot leave through
    // the back button, which it passed over during the bites.
    scene.add("**/again", 200, 160);
    EXPECT_EQ(what(decide(s, scene, 1, plan)), "tap **/back");
}

// With the time node shown but no flag nodes, the bite falls back to the donut itself.
TEST(ShowMoves, WithoutTargetsOneBiteOnTheDonutsWins) {
    BotPlan plan;
    FakeScene scene;
    scene.add("**/time", 450, 740).add("**/quan", 270, 400);
    EXPECT_EQ(what(decide(onScene(7), scene, 1, plan)), "tap **/quan");
}

}  // namespace
