// The state dump: the game's record, ladder, pop-ups and switches, and the machine's own report.
#include <gtest/gtest.h>

#include <string>

#include "app/donut/StateDump.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/RenderTexture.h"
#include "game/achievement/AchievementManager.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/state/LanguageManager.h"
#include "game/state/VexoData.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"
#include "tests/game/GameTest.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;

// A view that reports what it is told to.
class ReportingView : public VexoBaseView {
  public:
    static ReportingView* create(const char* name, VexoStepReport report) {
        auto* v = new ReportingView();
        // Only the pointer is kept, so the name must outlive the view; the tests pass string
        // literals.
        v->name_ = name;
        v->report_ = std::move(report);
        return initView(v);
    }
    const char* getClassName() const override { return name_; }
    // With a report of kind None this returns false and leaves `out` untouched. That is how the
    // views created with `{}` below stand for screens and pop-ups with nothing to report.
    bool reportStep(VexoStepReport* out) const override {
        if (report_.kind == VexoStepReport::Kind::None)
            return false;
        *out = report_;
        return true;
    }

  private:
    const char* name_ = "";
    VexoStepReport report_;
};

VexoStepReport machine(int step, int donut) {
    VexoStepReport r;
    r.kind = VexoStepReport::Kind::Machine;
    r.step = step;
    r.donut = donut;
    return r;
}

// Each value is a name, a number and a flag that decides how the number is written: `{"turned", 1,
// false}` comes out as 1, `{"paused", 0, true}` as false.
VexoStepReport station(int step, std::vector<VexoStepReport::Value> values = {}) {
    VexoStepReport r;
    r.kind = VexoStepReport::Kind::Station;
    r.step = step;
    r.values = std::move(values);
    return r;
}

class StateDumpTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene->addChild(VexoMainLayer::getInstance());
        scene->addChild(VexoUiLayer::getInstance());
    }
    // Parses the dump back so that the tests read the real output, which must be a single line.
    // The checks are EXPECT because gtest's fatal ones work only in functions returning void;
    // after a parse error the caller still gets the document.
    JsonDocument state() {
        const std::string text = donut::dumpStateJson(scene);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        JsonDocument doc = JsonDocument::parse(text);
        EXPECT_TRUE(doc.ok()) << doc.error() << "\n" << text;
        return doc;
    }
};

TEST_F(StateDumpTest, AFreshGameHasTheDefaultsAndNothingOfTheMachine) {
    advance(0.5);
    const JsonDocument doc = state();
    const JsonValue s = doc.root();
    // The fallback differs from the expected value where a missing member could pass for it: -1
    // where 0 is expected, true where false is. A member left out of the dump then fails.
    EXPECT_EQ(s["scene"].asInt(-1), 0);
    EXPECT_EQ(s["frame"].asInt(), 30);
    EXPECT_NEAR(s["time"].asDouble(), 0.5, 1e-4);
    EXPECT_EQ(s["data"]["SelectModel"].asInt(), 1);
    EXPECT_FALSE(s["data"]["FirstHome"].asBool(true));
    EXPECT_FALSE(s["data"]["SaveFace"].asBool(true));
    EXPECT_EQ(s["data"]["AppList"].size(), 0u);
    EXPECT_TRUE(s["data"]["AppList"].isArray());
    // The key has to be present with null as its value; dropping it while no machine is open would
    // fail here.
    EXPECT_TRUE(s.has("make") && s["make"].isNull());
    EXPECT_TRUE(s.has("station") && s["station"].isNull());
    EXPECT_EQ(s["achievement"]["points"].asInt(-1), 0);
    EXPECT_EQ(s["achievement"]["rung"].asInt(-1), 0);
    EXPECT_EQ(s["achievement"]["open"].size(), 0u);
    EXPECT_EQ(s["popups"].size(), 0u);
    EXPECT_TRUE(s["sound"].asBool(false));
    EXPECT_EQ(s["language"].asInt(), LANGUAGE_ZHONGWEN);
}

TEST_F(StateDumpTest, EveryFieldOfTheRecordUnderItsOwnName) {
    // The made donut and the order get different numbers in every part but YanSe, which is 2 in
    // both. Mixing up TianQuanJiang (8) and XuQiuTianQuanJiang (7), for example, gives a wrong
    // number below.
    VexoData* d = VexoData::getInstance();
    d->setFirstHome(true);
    d->setDressHeZi(4);
    d->setDressCaiDai(5);
    d->setSelectModel(2);
    d->setTianQuanYangShi(3);
    d->setTianQuanYanSe(2);
    d->setTianQuanJiang(8);
    d->setTianQuanCaiLiao1(6);
    d->setTianQuanCaiLiao2(12);
    d->setXuQiuTianQuanYangShi(1);
    d->setXuQiuTianQuanYanSe(2);
    d->setXuQiuTianQuanJiang(7);
    d->setXuQiuTianQuanCaiLiao1(3);
    d->setXuQiuTianQuanCaiLiao2(9);
    // Of the three pictures only this one is set. The dump writes a picture as a flag telling
    // whether there is one, so this field must read true and the other two false.
    d->setSaveTianTianQuan2(engine::RenderTexture::create(4, 4));
    d->setAppList({"com.a", "com.b"});
    const JsonDocument doc = state();
    const JsonValue data = doc.root()["data"];
    const std::pair<const char*, int> numbers[] = {{"DressHeZi", 4},
                                                   {"DressCaiDai", 5},
                                                   {"SelectModel", 2},
                                                   {"TianQuanYangShi", 3},
                                                   {"TianQuanYanSe", 2},
                                                   {"TianQuanJiang", 8},
                                                   {"TianQuanCaiLiao1", 6},
                                                   {"TianQuanCaiLiao2", 12},
                                                   {"XuQiuTianQuanYangShi", 1},
                                                   {"XuQiuTianQuanYanSe", 2},
                                                   {"XuQiuTianQuanJiang", 7},
                                                   {"XuQiuTianQuanCaiLiao1", 3},
                                                   {"XuQiuTianQuanCaiLiao2", 9}};
    for (const auto& [name, value] : numbers)
        EXPECT_EQ(data[name].asInt(-1), value) << name;
    EXPECT_TRUE(data["FirstHome"].asBool(false));
    EXPECT_FALSE(data["SaveFace"].asBool(true));
    EXPECT_FALSE(data["SaveTianTianQuan1"].asBool(true));
    EXPECT_TRUE(data["SaveTianTianQuan2"].asBool(false));
    EXPECT_EQ(data["AppList"].dump(), "[\"com.a\",\"com.b\"]");
    // 13 numbers, FirstHome, three picture flags and AppList make 18. A field added to the dumped
    // record needs a check above and a higher count here.
    EXPECT_EQ(data.keys().size(), 18u);  // nothing more, nothing less
}

TEST_F(StateDumpTest, TheLadderPopUpsSoundAndLanguage) {
    AchievementManager::getInstance()->setAchievementNum(100);  // 40 + 50 reached, 10 on
    VexoUiLayer::getInstance()->addHideBannerUI(ReportingView::create("TuiChuView", {}));
    // It sits between two views, so the list must skip it and still keep the order in which the
    // views were added.
    VexoUiLayer::getInstance()->addChild(engine::Node::create());  // not a view
    VexoUiLayer::getInstance()->addHideBannerUI(ReportingView::create("PrintScreenView", {}));
    VexoSoundManager::getInstance()->onStopSound();
    LanguageManager::getInstance()->setLoading(true);
    LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FAYU);
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    const JsonDocument doc = state();
    const JsonValue s = doc.root();
    EXPECT_EQ(s["achievement"].dump(),
              "{\"open\":[{\"name\":\"xingzhuang\",\"tag\":3},{\"name\":\"jiang\",\"tag\":7}],"
              "\"points\":100,\"rung\":2}");
    EXPECT_EQ(s["popups"].dump(), "[\"TuiChuView\",\"PrintScreenView\"]");
    EXPECT_FALSE(s["sound"].asBool(true));
    EXPECT_EQ(s["language"].asInt(), LANGUAGE_FAYU);
    EXPECT_EQ(s["scene"].asInt(), SCENE_HOME);
}

TEST_F(StateDumpTest, TheMachineAndItsOpenStationReportThemselves) {
    ReportingView* screen = ReportingView::create("MakeView", machine(4, 2));
    VexoMainLayer::getInstance()->addUINode(screen);
    // Its report is empty, so this pop-up must not count as a station although it is a child of
    // the machine's screen.
    screen->addChild(ReportingView::create("SomePopUp", {}));
    {
        const JsonDocument doc = state();
        EXPECT_EQ(doc.root()["make"].dump(), "{\"donut\":2,\"step\":4}");
        EXPECT_TRUE(doc.root()["station"].isNull());
    }
    // Added after the silent pop-up, so the dump has to look past the first child. The three
    // values land beside `class` and `step` in one flat object, sorted by name.
    screen->addChild(ReportingView::create(
        "MakeYouZhaView",
        station(5, {{"type", 2, false}, {"turned", 1, false}, {"paused", 0, true}})));
    const JsonDocument doc = state();
    EXPECT_EQ(doc.root()["station"].dump(),
              "{\"class\":\"MakeYouZhaView\",\"paused\":false,\"step\":5,\"turned\":1,"
              "\"type\":2}");
    // A screen that is not the machine reports no machine.
    VexoMainLayer::getInstance()->removeAllChildren();
    VexoMainLayer::getInstance()->addUINode(ReportingView::create("HomeView", {}));
    EXPECT_TRUE(state().root()["make"].isNull());
}

TEST_F(StateDumpTest, CapturesAreNamedAfterTheirField) {
    engine::RenderTexture* face = engine::RenderTexture::create(4, 4);
    VexoData::getInstance()->setSaveFace(face);
    // Pairs of a texture and the field that holds it. Only SaveFace is set, so one entry is
    // expected; the size check is fatal because the lines after it index that entry.
    const auto names = donut::capturePictureNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].first, face->getTexture());
    EXPECT_EQ(names[0].second, "SaveFace");
}

}  // namespace
