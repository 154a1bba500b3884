/*
 * Checks a tool bar built on the asset pack's ingredient tray: the order in which it records its
 * items, and a drag that pulls one item up and lets it go. The fixture loads the assets and
 * textures before a TrayBar is created, and adds the effect layer, where the dragged copy appears
 * as drop_view.
 */
#include "game/drag/VexoToolView.h"
#include "game/view/VexoReaderManager.h"
#include "tests/game/drag/DragFixture.h"
#include "tests/game/support/GameAssets.h"

namespace {

// A bar over the ingredient tray of the asset pack, every page shown.
class TrayBar : public ProbeToolView {
  public:
    static TrayBar* create() {
        auto* v = new TrayBar();
        v->init();
        v->autorelease();
        return v;
    }
    void onRun() override {
        engine::Node* ui = VexoReaderManager::getNodeFromStudio680_1024("jiqi_hemian_ui.csb",
                                                                        ALIGN_CENTER, SCALE_SMALL);
        addChild(ui);
        setUINode(ui);
    }
};

class TrayFileTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
        scene->addChild(VexoEffectLayer::getInstance());
    }
};

TEST_F(TrayFileTest, TheTrayRemembersItsItemsPageByPageInTreeOrder) {
    TrayBar* bar = TrayBar::create();
    ASSERT_NE(bar->getToolRoot(), nullptr);
    scene->addChild(bar);
    std::vector<std::string> names;
    // The expected order is group by group in child order, then tool by tool inside the group.
    // Both names are joined without a separator, so mianfen under tool1 becomes tool1mianfen.
    for (const auto& group : bar->getToolRoot()->getChildren()) {
        for (const auto& tool : group->getChildren())
            names.push_back(group->getName() + tool->getName());
    }
    const auto& places = bar->getToolPositions();
    ASSERT_EQ(places.size(), names.size());
    ASSERT_GE(places.size(), 10u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(places[i].name, names[i]);
    EXPECT_EQ(places.front().name, "tool1mianfen");
    // Searching backwards from index 0 can match at index 0 alone, so this tests for the prefix
    // tool3.
    EXPECT_EQ(places.back().name.rfind("tool3", 0), 0u);
}

TEST_F(TrayFileTest, AFlourItemPulledUpFliesItsPictureAndComesBack) {
    TrayBar* bar = TrayBar::create();
    bar->file = "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_9.png";
    scene->addChild(bar);
    engine::Node* flour = bar->getToolRoot()->getChildByName("tool1")->getChildByName("mianfen");
    ASSERT_NE(flour, nullptr);
    // home is in the parent's coordinates, for the comparison after the release; at is the same
    // point in world coordinates, which the touches need.
    const engine::Vec2 home = flour->getPosition();
    const engine::Vec2 at = flour->getParent()->convertToWorldSpace(flour->getPosition());
    auto send = [this](engine::InputEvent::Type type, engine::Vec2 p) { touch(type, p.x, p.y); };
    send(engine::InputEvent::Type::TouchDown, at);
    send(engine::InputEvent::Type::TouchMove, at + engine::Vec2(0, 200));
    ASSERT_NE(VexoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    advance(0.3);
    send(engine::InputEvent::Type::TouchUp, at + engine::Vec2(0, 200));
    EXPECT_EQ(flour->getPosition(), home);
    // The copy needs time to fly back, so its removal is checked after this wait.
    advance(0.4);
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    EXPECT_TRUE(flour->isVisible());
}

}  // namespace
