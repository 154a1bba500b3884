// The model selection: "sure" only after a pick, and one flag for the picked model.
#include "game/screens/SeleteView.h"

#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
#include "tests/game/support/FrontTest.h"

namespace {

// Exercises the model selection screen: tapping a model card stores the pick, shows that card's
// flag and brings up the "sure" button, which leads to the next scene. Cards and flags share a
// name per kind and differ by tag, so the helper looks them up by both. Picks count once the
// foreground is shown, hence the waits before the taps.
class SeleteViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
        VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        select = dynamic_cast<SeleteView*>(VexoMainLayer::getInstance()->getUINode());
        ASSERT_NE(select, nullptr);
    }
    // A lookup by name alone could not tell model 1 from model 2. Returns null when no direct
    // child fits both.
    engine::Node* child(const char* name, int tag) const {
        for (const auto& c : select->getUINode()->getChildren()) {
            if (c->getName() == name && c->getTag() == tag)
                return c.get();
        }
        return nullptr;
    }
    engine::Node* sure() const { return select->getUINode()->getChildByName("sure"); }
    CURRENTSCENE scene() const { return VexoScreenManager::getInstance()->getCurrentScene(); }

    SeleteView* select = nullptr;
};

TEST_F(SeleteViewTest, SureCannotBeHitBeforeAModelIsPicked) {
    advance(1.0);
    // This tap is at 1.0 s and the pick is read at 2.5 s, so a pick that was only delayed would be
    // noticed too.
    tapNode(child("model", 2));  // the foreground is still hidden: no pick
    advance(1.5);
    EXPECT_EQ(VexoData::getInstance()->getSelectModel(), 0);
    // The button is still hidden, and a hidden button must not react: the scene stays the same for
    // another 2 s.
    tapNode(sure());
    advance(2);
    EXPECT_FALSE(sure()->isVisible());
    EXPECT_EQ(scene(), SCENE_SELECT);

    tapNode(child("model", 2));
    advance(0.5);
    // The scene is read straight after the tap, so the change may not wait for a later frame.
    tapNode(sure());
    EXPECT_EQ(scene(), SCENE_MAKE);
}

TEST_F(SeleteViewTest, PickingModelOneThenTwoLeavesOnlyFlagTwo) {
    advance(2);
    tapNode(child("model", 1));
    advance(0.6);
    EXPECT_TRUE(child("flag", 1)->isVisible());
    tapNode(child("model", 2));
    advance(0.6);
    EXPECT_EQ(VexoData::getInstance()->getSelectModel(), 2);
    EXPECT_FALSE(child("flag", 1)->isVisible());
    EXPECT_TRUE(child("flag", 2)->isVisible());
    // After 0.6 s the mark inside the flag must have reached its full size.
    EXPECT_FLOAT_EQ(child("flag", 2)->getChildren().front()->getScaleX(), 1.0f);
    EXPECT_TRUE(sure()->isVisible());
}

}  // namespace
