// The machine screen and its pop-ups as the state dump shows them: the machine's step and donut
// number, and the open station's or comparison's own step with the fryer's look and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/donut/StateDump.h"
#include "engine/json/JsonDocument.h"
#include "game/make/MakeDuiBiView.h"
#include "game/make/MakeJiangZhiView.h"
#include "game/make/MakeMoJuView.h"
#include "game/make/MakeRouMianView.h"
#include "game/make/MakeYouZhaView.h"
#include "tests/game/make/StationFixture.h"

namespace {

using engine::JsonDocument;
using engine::Node;

class StepReportTest : public StationTest {
  protected:
    // The state dump's field `name`, written compactly ("null" when it does not apply).
    std::string field(const char* name) {
        const JsonDocument doc = JsonDocument::parse(donut::dumpStateJson(scene));
        EXPECT_TRUE(doc.ok()) << doc.error();
        return doc.root()[name].dump();
    }
    // A station's report as the dump writes it compactly (members in name order); `more` holds
    // its further members, already written ("\"turned\":1").
    static std::string station(const std::string& cls, int step,
                               std::vector<std::string> more = {}) {
        more.push_back("\"class\":\"" + cls + "\"");
        more.push_back("\"step\":" + std::to_string(step));
        std::sort(more.begin(), more.end());
        std::string out;
        for (const std::string& member : more)
            out += (out.empty() ? "{" : ",") + member;
        return out + "}";
    }
    static std::vector<std::string> fryer(int type, int turned, bool paused) {
        return {"\"type\":" + std::to_string(type), "\"turned\":" + std::to_string(turned),
                std::string("\"paused\":") + (paused ? "true" : "false")};
    }
};

TEST_F(StepReportTest, TheMachineReportsItsStepAndDonutAndNoStationWhileNoneIsOpen) {
    EXPECT_EQ(field("make"), "null");  // not on the machine yet
    machine = enterMachine(2);
    EXPECT_EQ(field("make"), "{\"donut\":1,\"step\":1}");
    advance(kPastOrder);
    EXPECT_EQ(field("make"), "{\"donut\":1,\"step\":2}");
    EXPECT_EQ(field("station"), "null");
    machine->changeStep(MAKE_STEP_DONE);  // the first donut is finished: the next order
    EXPECT_EQ(field("make"), "{\"donut\":2,\"step\":1}");
}

// Each station right after its pop-in and once its opening delay has passed.
struct OpeningCase {
    MAKE_STEP machineStep;
    const char* cls;
    int atOpen;
    double wait;
    int afterWait;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.cls;
}

class StationOpening : public StepReportTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(StationOpening, ReportsItsClassAndItsOwnStep) {
    const OpeningCase& c = GetParam();
    machine = enterMachine(1);
    advance(0.5);
    machine->changeStep(c.machineStep);
    tapNode(child(machine->getUINode(), MakeStepTable::stationName(c.machineStep)));
    const std::vector<std::string> more =
        std::string(c.cls) == "MakeYouZhaView" ? fryer(1, 0, false) : std::vector<std::string>{};
    EXPECT_EQ(field("station"), station(c.cls, c.atOpen, more));
    EXPECT_EQ(field("make"), "{\"donut\":1,\"step\":" + std::to_string(c.machineStep) + "}");
    advance(c.wait);
    EXPECT_EQ(field("station"), station(c.cls, c.afterWait, more));
}

INSTANTIATE_TEST_SUITE_P(
    Stations, StationOpening,
    ::testing::Values(OpeningCase{MAKE_STEP_DOUGH, "MakeRouMianView", 1, 1.1, 2},
                      OpeningCase{MAKE_STEP_MOLD, "MakeMoJuView", 1, 1.0, 1},
                      OpeningCase{MAKE_STEP_FRY, "MakeYouZhaView", 1, 0.6, 2},
                      OpeningCase{MAKE_STEP_DECORATE, "MakeJiangZhiView", 1, 1.1, 2}),
    [](const auto& info) { return std::string(info.param.cls); });

TEST_F(StepReportTest, ThePressReportsWhereItStandsFromDoughToLever) {
    auto* view = openStation<MakeMoJuView>(1, MAKE_STEP_MOLD);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(field("station"), station("MakeMoJuView", 1));
    drag(part(view, "miantuan"), part(view, "miantuan_ya"));
    EXPECT_EQ(field("station"), station("MakeMoJuView", 2));
    advance(0.4);  // the copy's flight back
    tapOn(tagged(view->getUINode(), "xingzhuang", 2));
    EXPECT_EQ(field("station"), station("MakeMoJuView", 3));
    tapOn(part(view, "guan"));
    EXPECT_EQ(field("station"), station("MakeMoJuView", 4));
}

TEST_F(StepReportTest, TheFryerReportsItsLookTheTurnAndThePause) {
    auto* view = openStation<MakeYouZhaView>(1, MAKE_STEP_FRY);
    ASSERT_NE(view, nullptr);
    tapOn(part(view, "kaiguan"));
    advance(0.6);
    Node* place = tagged(view->getUINode(), "tiantianquan_zha", 1);
    drag(part(view, "tiantianquan"), place);
    EXPECT_EQ(field("station"), station("MakeYouZhaView", 4, fryer(1, 0, false)));
    advance(5.1);  // golden
    EXPECT_EQ(field("station"), station("MakeYouZhaView", 5, fryer(2, 0, false)));
    tapOn(place);  // turned over: the raw side comes up halfway through the turn and fries
    advance(0.3);
    EXPECT_EQ(field("station"), station("MakeYouZhaView", 4, fryer(1, 1, false)));
    advance(5.1);
    hold(centreOf(place), centreOf(place), 1);  // held out of the oil
    EXPECT_EQ(field("station"), station("MakeYouZhaView", 5, fryer(2, 1, true)));
}

TEST_F(StepReportTest, TheComparisonReportsItsJudgingAndThePointsSoFar) {
    machine = enterMachine(2);
    advance(kPastOrder);
    VexoData* d = VexoData::getInstance();
    d->setTianQuanYangShi(d->getXuQiuTianQuanYangShi());
    d->setTianQuanJiang(d->getXuQiuTianQuanJiang());
    d->setTianQuanCaiLiao1(0);
    d->setTianQuanCaiLiao2(0);
    machine->changeStep(MAKE_STEP_DECORATE);
    machine->addSUINode(MakeDuiBiView::create(), ADD_UI_WHOLE);
    EXPECT_EQ(field("station"), station("MakeDuiBiView", 1, {"\"points\":0"}));
    advance(0.6);  // the ring is judged at once
    EXPECT_EQ(field("station"), station("MakeDuiBiView", 2, {"\"points\":10"}));
    advance(1.2);  // the glaze
    EXPECT_EQ(field("station"), station("MakeDuiBiView", 2, {"\"points\":20"}));
    advance(4.0);  // closed: the donut is done and the next order is on its way
    EXPECT_EQ(field("station"), "null");
    EXPECT_EQ(field("make"), "{\"donut\":2,\"step\":1}");
}

}  // namespace
