// The comparison: category by category, points for the made donut only, the close that ends the
// donut with the celebration after it, and a machine left in the middle of the judging.
#include "game/make/MakeDuiBiView.h"

#include "engine/render/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementOpenView.h"
#include "tests/game/make/StationFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Node;

class MakeDuiBiViewTest : public StationTest {
  protected:
    // The machine to an order with the made donut `made` and the order `ordered` (flavour, shape,
    // glaze, drizzle, sprinkles), the comparison opened by the decoration station's close.
    MakeDuiBiView* open(const MakeXuQiu& made, const MakeXuQiu& ordered) {
        machine = enterMachine(2);
        advance(kPastOrder);
        VexoData* d = VexoData::getInstance();
        d->setTianQuanYanSe(made.yanSe);
        d->setTianQuanYangShi(made.yangShi);
        d->setTianQuanJiang(made.jiang);
        d->setTianQuanCaiLiao1(made.caiLiao1);
        d->setTianQuanCaiLiao2(made.caiLiao2);
        d->setXuQiuTianQuanYanSe(ordered.yanSe);
        d->setXuQiuTianQuanYangShi(ordered.yangShi);
        d->setXuQiuTianQuanJiang(ordered.jiang);
        d->setXuQiuTianQuanCaiLiao1(ordered.caiLiao1);
        d->setXuQiuTianQuanCaiLiao2(ordered.caiLiao2);
        machine->changeStep(MAKE_STEP_DECORATE);
        view = MakeDuiBiView::create();
        machine->addSUINode(view, ADD_UI_WHOLE);
        return view;
    }
    Node* made() const { return part(view, "tiantianquan"); }
    Node* ordered() const { return part(view, "tiantianquan_xuqiu"); }
    static Node* shown(Node* donut, const char* layer) {
        Node* l = child(donut, layer);
        return l && !l->getChildren().empty() ? l->getChildren().front().get() : nullptr;
    }
    static int points() { return AchievementManager::getInstance()->getAchievementNum(); }
    static bool celebrating() {
        for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
            if (dynamic_cast<AchievementOpenView*>(c.get()))
                return true;
        }
        return false;
    }
    static bool red(Node* n) { return n->getColor().r > 200 && n->getColor().g < 100; }
    static bool green(Node* n) { return n->getColor().g > 200 && n->getColor().r < 100; }

    MakeDuiBiView* view = nullptr;
};

const MakeXuQiu kOrder{1, 2, 4, 2, 9};

TEST_F(MakeDuiBiViewTest, PointsArriveOneCategoryAtATimeAndOnlyForTheMadeDonut) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(engine::SettingsStore::getInstance()->open(folder.path()));
    open(kOrder, kOrder);
    const struct {
        double at;  // seconds after the view opened (the judging starts at 0.5)
        int points;
    } cases[] = {{0.45, 0},  {0.55, 10}, {1.65, 10}, {1.75, 20}, {2.85, 20},
                 {2.95, 30}, {4.05, 30}, {4.15, 40}, {5.2, 40}};
    double now = 0;
    for (const auto& c : cases) {
        advance(c.at - now);
        now = c.at;
        EXPECT_EQ(points(), c.points) << c.at;
    }
    EXPECT_EQ(view->getAwarded(), 40);
    // Each award saves the ladder.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("achievementNum", -1), 40);
    // The writer lands its last write before the folder goes, not into a folder being removed.
    engine::SettingsStore::getInstance()->close();
}

TEST_F(MakeDuiBiViewTest, AWrongShapeBlinksBothRingsRedYetGlazeAndToppingsAreJudgedOnTheirOwn) {
    open({1, 1, 4, 2, 0}, kOrder);  // wrong shape, no sprinkles
    ASSERT_EQ(shown(made(), "cailiao2"), nullptr);
    ASSERT_NE(shown(ordered(), "cailiao2"), nullptr);
    advance(0.5 + 0.2);
    EXPECT_TRUE(red(made()));
    EXPECT_TRUE(red(ordered()));
    advance(1.2);
    EXPECT_TRUE(green(shown(made(), "jiang")));
    EXPECT_TRUE(green(shown(ordered(), "jiang")));
    advance(1.2);
    EXPECT_TRUE(green(shown(made(), "cailiao1")));
    advance(1.2);
    EXPECT_TRUE(red(shown(ordered(), "cailiao2")));
    advance(1.0);
    EXPECT_EQ(points(), 20);
    EXPECT_EQ(made()->getColor(), engine::Color3B(255, 255, 255));  // back to white
}

TEST_F(MakeDuiBiViewTest, TheCloseEndsTheDonutAndTheCelebrationOpensAfterTheMachineHandledIt) {
    open(kOrder, kOrder);  // 40 points from none: the first achievement
    advance(0.5 + 4.8 + 0.3);
    EXPECT_NE(popUp<MakeDuiBiView>(), nullptr);  // still popping out
    EXPECT_FALSE(celebrating());
    advance(0.25);
    EXPECT_EQ(popUp<MakeDuiBiView>(), nullptr);
    EXPECT_EQ(machine->getDonutNumber(), 2);
    EXPECT_TRUE(celebrating());
    EXPECT_FALSE(AchievementManager::getInstance()->getIsAchievementOpen());
    // The machine saw the celebration pending: the shape it opens sparkles on its marker.
    bool sparkle = false;
    for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
        auto* p = dynamic_cast<engine::ParticleSystem*>(c.get());
        sparkle = sparkle || (p && p->getFile() == "jiesuochengjiu.plist");
    }
    EXPECT_TRUE(sparkle);
}

TEST_F(MakeDuiBiViewTest, LeavingTheMachineMidJudgingKeepsThePointsAndDropsItsCelebration) {
    open(kOrder, kOrder);
    advance(0.5 + 1.3);
    ASSERT_EQ(points(), 20);
    VexoScreenManager::getInstance()->changeScene(SCENE_MAKE, false);  // a fresh machine
    EXPECT_EQ(points(), 40);
    EXPECT_FALSE(AchievementManager::getInstance()->getIsAchievementOpen());
    advance(5);
    EXPECT_EQ(points(), 40);

    // The next comparison earns nothing and opens no celebration of the first donut's.
    open({1, 3, 1, 1, 7}, kOrder);
    advance(0.5 + 4.8 + 0.6);
    EXPECT_EQ(points(), 40);
    EXPECT_EQ(machine->getDonutNumber(), 2);
    EXPECT_FALSE(celebrating());
}

}  // namespace
