// What the bot reads and writes: the state dump it decides from, the script commands its moves
// become, and the summary line of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/donut/autoplay/BotMove.h"
#include "app/donut/autoplay/BotState.h"
#include "app/donut/autoplay/LevelSummary.h"
#include "engine/json/JsonDocument.h"

namespace {

using donut::BotMove;
using donut::BotNode;
using donut::BotState;
using Commands = std::vector<std::vector<std::string>>;

// The dump's nested objects land in one flat BotState. The five TianQuan values fill made as {2,
// 4, 6, 1, 0} and the five XuQiu values fill order as {2, 3, 5, 2, 12}, both in the order YanSe,
// YangShi, Jiang, CaiLiao1, CaiLiao2. The station's "type", "turned" and "paused" come out as
// fryerLook, fryerTurned and fryerPaused.
TEST(BotState, ReadsTheStateDumpsFieldsAndToleratesNulls) {
    const engine::JsonDocument doc = engine::JsonDocument::parse(
        R"({"scene": 5, "time": 40.5, "frame": 2430, "data": {"SelectModel": 2, "DressHeZi": 3,
        "DressCaiDai": 0, "TianQuanYanSe": 2, "TianQuanYangShi": 4, "TianQuanJiang": 6,
        "TianQuanCaiLiao1": 1, "TianQuanCaiLiao2": 0, "XuQiuTianQuanYanSe": 2,
        "XuQiuTianQuanYangShi": 3, "XuQiuTianQuanJiang": 5, "XuQiuTianQuanCaiLiao1": 2,
        "XuQiuTianQuanCaiLiao2": 12, "SaveFace": false, "SaveTianTianQuan1": true},
        "make": {"step": 4, "donut": 2}, "station": {"class": "MakeYouZhaView", "step": 5,
        "type": 2, "turned": 1, "paused": true}, "achievement": {"points": 130, "rung": 2},
        "popups": ["PingFenView"]})");
    // A failed parse stops the test here with the parser's own message, instead of letting the
    // field checks below fail one after another.
    ASSERT_TRUE(doc.ok()) << doc.error();
    const BotState s = BotState::fromJson(doc.root());
    EXPECT_EQ(s.scene, 5);
    EXPECT_EQ(s.frame, 2430);
    EXPECT_EQ(s.selectModel, 2);
    EXPECT_EQ(s.dressHeZi, 3);
    EXPECT_EQ(s.made, (donut::BotDonut{2, 4, 6, 1, 0}));
    EXPECT_EQ(s.order, (donut::BotDonut{2, 3, 5, 2, 12}));
    EXPECT_TRUE(s.savedDonut1);
    // SaveTianTianQuan2 is absent from the dump, so this checks that a missing key reads as false.
    EXPECT_FALSE(s.savedDonut2);
    EXPECT_EQ(s.makeStep, 4);
    EXPECT_EQ(s.donut, 2);
    EXPECT_EQ(s.station, "MakeYouZhaView");
    EXPECT_EQ(s.stationStep, 5);
    EXPECT_EQ(s.fryerLook, 2);
    EXPECT_EQ(s.fryerTurned, 1);
    EXPECT_TRUE(s.fryerPaused);
    EXPECT_EQ(s.points, 130);
    EXPECT_EQ(s.rung, 2);
    EXPECT_TRUE(s.hasPopUp("PingFenView"));
    EXPECT_FALSE(s.hasPopUp("TuiChuView"));

    // Here "make" and "station" are null and "data", "time" and "frame" are missing altogether.
    // Reading must still succeed, with step 0 and an empty station name.
    const engine::JsonDocument home =
        engine::JsonDocument::parse(R"({"scene": 2, "make": null, "station": null, "popups": []})");
    const BotState h = BotState::fromJson(home.root());
    EXPECT_EQ(h.makeStep, 0);
    EXPECT_EQ(h.station, "");
}

// Two states that differ only in time and frame must give the same key, while a change in any of
// the six fields tried below must give another one. A new BotState field that counts as progress
// belongs in this list too.
TEST(BotState, TheProgressKeyIgnoresTheClockButNothingElse) {
    BotState a;
    a.scene = 5;
    BotState b = a;
    b.time = 99;
    b.frame = 5940;
    EXPECT_EQ(a.progressKey(), b.progressKey());
    // The unary plus turns each captureless lambda into a plain function pointer. Without it every
    // lambda has a type of its own and the braced list has no common element type to loop over.
    for (auto change :
         {+[](BotState& s) { s.points = 10; }, +[](BotState& s) { s.stationStep = 2; },
          +[](BotState& s) { s.made.caiLiao2 = 7; }, +[](BotState& s) { s.dressCaiDai = 1; },
          +[](BotState& s) { s.popups = {"CaiNiXiHuanView"}; },
          +[](BotState& s) { s.loading = true; }}) {
        // Each change is made to a fresh copy of a, so exactly one field differs when the keys are
        // compared.
        BotState c = a;
        change(c);
        EXPECT_NE(c.progressKey(), a.progressKey());
    }
}

// Builds a visible 10 × 10 node whose centre is (x, y). The node stores its corner, so at(10, 20)
// has the corner (5, 15), and the commands expected below name the centre again.
BotNode at(float x, float y) {
    return BotNode{"n", x - 5, y - 5, 10, 10, true};
}

// The pause after a touch is given in seconds and comes out as frames at 60 a second: 0.5 is 30,
// 0.3 is 18, 0.1 is 6. Coordinates are written with one decimal, and the exact tie 480.25 becomes
// 480.2.
TEST(BotMove, EachMoveIsTheScriptCommandsOfAPlayersTouches) {
    EXPECT_EQ(BotMove::tap(at(270, 480.25f), "**/start", 0.5).commands(),
              (Commands{{"tap", "270.0,480.2"}, {"frames", "30"}}));
    EXPECT_EQ(BotMove::drag(at(10, 20), at(110, 220), "a to b", 12, 0.3).commands(),
              (Commands{{"drag", "10.0,20.0", "110.0,220.0", "12"}, {"frames", "18"}}));
    EXPECT_EQ(BotMove::wait(0.1).commands(), (Commands{{"frames", "6"}}));
    EXPECT_EQ(BotMove::back(0.2).commands(), (Commands{{"back"}, {"frames", "12"}}));
    EXPECT_EQ(BotMove::wait(0).frames, 1);  // every look lets the game run a frame
    EXPECT_EQ(BotMove::tap(at(1, 2), "**/x").describe(), "tap 1.0,2.0 on **/x");
}

// The same five numbers are written under XuQiu names for orders and under TianQuan names for
// made, and seconds appears as "time". The whole text is compared, so key order and spacing are
// part of what is fixed here.
TEST(LevelSummary, OneLineWithTheGameDatasFieldNames) {
    donut::LevelSummary level;
    level.level = 2;
    level.model = 2;
    level.orders = {{1, 2, 3, 4, 9}};
    level.made = {{1, 2, 3, 4, 0}};
    level.points = 30;
    level.rung = 1;
    level.seconds = 140.25;
    level.mistakes = {"donut 1, decoration: no sprinkles"};
    EXPECT_EQ(level.json(),
              "{\"level\": 2, \"model\": 2, \"orders\": [{\"XuQiuTianQuanYanSe\": 1, "
              "\"XuQiuTianQuanYangShi\": 2, \"XuQiuTianQuanJiang\": 3, \"XuQiuTianQuanCaiLiao1\": "
              "4, \"XuQiuTianQuanCaiLiao2\": 9}], \"made\": [{\"TianQuanYanSe\": 1, "
              "\"TianQuanYangShi\": 2, \"TianQuanJiang\": 3, \"TianQuanCaiLiao1\": 4, "
              "\"TianQuanCaiLiao2\": 0}], \"points\": 30, \"rung\": 1, \"time\": 140.25, "
              "\"mistakes\": [\"donut 1, decoration: no sprinkles\"]}");
    // A summary with only level and model set still writes every key: empty lists as [] and the
    // untouched numbers as 0.
    donut::LevelSummary free;
    free.level = 1;
    free.model = 1;
    EXPECT_EQ(free.json(),
              "{\"level\": 1, \"model\": 1, \"orders\": [], \"made\": [], \"points\": 0, "
              "\"rung\": 0, \"time\": 0, \"mistakes\": []}");
}

}  // namespace
