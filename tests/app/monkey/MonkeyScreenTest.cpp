// What the monkey sees of a screen, and where it says an event landed.
#include <gtest/gtest.h>

#include "app/donut/monkey/MonkeyPlace.h"
#include "app/donut/monkey/MonkeyScreen.h"

namespace {

using donut::BotNode;
using donut::MonkeyScreen;

BotNode node(const std::string& path, float x, float y, float w, float h, bool visible = true) {
    return BotNode{path, x, y, w, h, visible};
}

// The paths keep the order of the nodes, so the comparisons below check the order as well as the
// choice.
std::vector<std::string> paths(const std::vector<BotNode>& nodes) {
    std::vector<std::string> out;
    for (const BotNode& n : nodes)
        out.push_back(n.path);
    return out;
}

TEST(MonkeyScreen, NamesANodeByTheLastLevelOfItsPathWithoutItsTag) {
    // The name starts after the last slash and ends before the "#", whether the tag is positive or
    // negative. A path without a slash is its own name, and a wildcard level stays "*".
    const std::pair<const char*, const char*> cases[] = {
        {"*/root/tiantianquan_zha#2", "tiantianquan_zha"},
        {"tuichu_view", "tuichu_view"},
        {"*/*/*", "*"},
        {"a/jiang#-3", "jiang"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(MonkeyScreen::nameOf(path), name) << path;
}

TEST(MonkeyScreen, AimsOnlyAtWhatAPlayerCanSeeAndTouch) {
    const std::vector<BotNode> all = {
        node("*/root/bj", 0, 0, 540, 960),                // the background: most of the window
        node("*/root/jiqi1", 87, 500, 158, 146),          // a station
        node("*/root/jiqi2", 293, 500, 158, 146, false),  // hidden
        node("*/root/far", 600, 500, 50, 50),             // right of the window
        node("*/root/below", 100, -80, 50, 50),           // under it
        node("*/root/edge", 520, 940, 50, 50),            // half on it
        node("*/root/point", 100, 100, 1, 1),             // too small to aim at
        node("*/youzha_view/root/tiantianquan", 50, 100, 80, 80),
        node("*/jiangzhi_view/root/cailiao/cailiao2#7", 300, 100, 30, 30),
        node("*/*/root/close", 450, 800, 60, 60),
    };
    // The node "edge" starts at 520, 940 and shows only 20x20 of its 50x50, with its centre at
    // 545, 965 off the window. It is kept all the same, so whoever aims at a node must still keep
    // the point on the window.
    const MonkeyScreen s = MonkeyScreen::of(all, 540, 960);
    EXPECT_EQ(paths(s.nodes), (std::vector<std::string>{
                                  "*/root/jiqi1", "*/root/edge", "*/youzha_view/root/tiantianquan",
                                  "*/jiangzhi_view/root/cailiao/cailiao2#7", "*/*/root/close"}));
    // Drag sources and close buttons are picked out of the nodes without being taken from them:
    // these paths stand in both lists, in the same order.
    EXPECT_EQ(paths(s.dragSources),
              (std::vector<std::string>{"*/youzha_view/root/tiantianquan",
                                        "*/jiangzhi_view/root/cailiao/cailiao2#7"}));
    EXPECT_EQ(paths(s.closers), (std::vector<std::string>{"*/*/root/close"}));
    EXPECT_TRUE(s.avoid.empty());
}

TEST(MonkeyScreen, AvoidsTheButtonsThatEndTheAppEvenWhileHidden) {
    const std::vector<BotNode> all = {
        node("tuichu_view/*/root/tuichu", 100, 300, 150, 60),
        node("*/*/root/di/disagree", 300, 300, 150, 60, false),
        node("*/make_view/root/tuichu", 100, 100, 50, 50),  // a node of that name elsewhere
        node("*/*/root/di/agree", 100, 500, 150, 60),
    };
    // A button to avoid is left out of the nodes, so nothing aims at it. The last name alone does
    // not decide: "tuichu" under tuichu_view is avoided, while "tuichu" under make_view stays a
    // target.
    const MonkeyScreen s = MonkeyScreen::of(all, 540, 960);
    EXPECT_EQ(paths(s.avoid),
              (std::vector<std::string>{"tuichu_view/*/root/tuichu", "*/*/root/di/disagree"}));
    EXPECT_EQ(paths(s.nodes),
              (std::vector<std::string>{"*/make_view/root/tuichu", "*/*/root/di/agree"}));
}

TEST(MonkeyScreen, CountsNodesByNameSeenOrNot) {
    const std::vector<BotNode> all = {
        node("tuichu_view", 0, 0, 10, 10),
        node("*/drop_view", 0, 0, 10, 10, false),
        node("*/drop_view#3", 0, 0, 10, 10),
        node("*/drop_view_shadow", 0, 0, 10, 10),
    };
    EXPECT_EQ(MonkeyScreen::countNamed(all, "tuichu_view"), 1);
    // The hidden node and the one tagged #3 both count. The name must match in full, so
    // drop_view_shadow is not a third.
    EXPECT_EQ(MonkeyScreen::countNamed(all, "drop_view"), 2);
    EXPECT_EQ(MonkeyScreen::countNamed(all, "app_view"), 0);
}

struct PlaceCase {
    const char* name;
    int scene;
    std::string station;
    // These are the pop-ups the bot's state reports. They can name the place even when the class
    // list is empty, as in the case "pop_up_in_the_state_only".
    std::vector<std::string> popups;
    // Class names in the order they are drawn, the last one on top.
    std::vector<std::string> classes;
    const char* place;
};

// Makes GoogleTest print a failing case by its name.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class MonkeyPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MonkeyPlaces, NameTheDialogOnTopOrElseTheScreen) {
    const PlaceCase& c = GetParam();
    donut::BotState s;
    s.scene = c.scene;
    s.station = c.station;
    s.popups = c.popups;
    // The step is the same in all cases, so the expected places differ only through the scene,
    // station, pop-ups and classes.
    s.makeStep = 2;
    EXPECT_EQ(donut::MonkeyPlace::of(s, c.classes), c.place);
}

// A dialog wins over the station below it: in "exit_dialog_over_a_station" the station alone would
// give "fryer", but TuiChuView lies above it and the plain Sprite on top is passed over. Between
// two dialogs the later class wins, so the same pair gives "app-wall" or "exit-dialog" depending
// on its order. With no dialog and no station the scene decides, as 6 gives "packaging".
INSTANTIATE_TEST_SUITE_P(
    All, MonkeyPlaces,
    ::testing::Values(
        PlaceCase{"machine", 5, "", {}, {"Scene", "MakeView", "Sprite"}, "machine"},
        PlaceCase{"station", 5, "MakeYouZhaView", {"MakeYouZhaView"}, {"MakeYouZhaView"}, "fryer"},
        PlaceCase{"exit_dialog_over_a_station",
                  5,
                  "MakeYouZhaView",
                  {"MakeYouZhaView"},
                  {"MakeYouZhaView", "Sprite", "TuiChuView", "Sprite"},
                  "exit-dialog"},
        PlaceCase{
            "app_wall_over_the_exit_dialog", 4, "", {}, {"TuiChuView", "AppView"}, "app-wall"},
        PlaceCase{
            "the_topmost_counts", 4, "", {}, {"AppView", "Sprite", "TuiChuView"}, "exit-dialog"},
        PlaceCase{"achievements_inside_a_screen",
                  5,
                  "",
                  {},
                  {"MakeView", "AchievementView"},
                  "achievements"},
        PlaceCase{"rating_on_the_selection", 4, "", {"PingFenView"}, {"PingFenView"}, "rating"},
        PlaceCase{"pop_up_in_the_state_only", 7, "", {"CaiNiXiHuanView"}, {}, "guess-you-like"},
        PlaceCase{
            "other_views_are_no_pop_ups", 6, "", {}, {"DressUpView", "VexoListView"}, "packaging"},
        PlaceCase{"consent", 0, "", {"YinSiView"}, {"YinSiView"}, "consent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyPlace, EveryPlaceToAimAtHasANameTheGameGives) {
    const std::vector<std::string> places = donut::MonkeyPlace::places();
    // The loop names 11 of the 13 places, so the count is what notices a place added or dropped
    // among the other two.
    EXPECT_EQ(places.size(), 13u);
    for (const char* p : {"dough", "mold", "fryer", "decoration", "comparison", "packaging",
                          "eating-show", "home", "model-selection", "rating", "order"})
        EXPECT_NE(std::find(places.begin(), places.end(), p), places.end()) << p;
    // Both kinds of answer are checked: the comparison and the order need an order first, the
    // fryer does not.
    EXPECT_TRUE(donut::MonkeyPlace::needsOrder("comparison"));
    EXPECT_TRUE(donut::MonkeyPlace::needsOrder("order"));
    EXPECT_FALSE(donut::MonkeyPlace::needsOrder("fryer"));
}

}  // namespace
