/*
 * Checks the pictures that the screen freezes of its donuts and its filled box, and how a frozen
 * donut is put back into a box slot. The onSave calls draw into a render texture, hang it
 * off-screen on the view and store it in the game data; the addSave calls take it from there and
 * make it a child of the slot. Because the game data holds its own reference, a picture can be
 * taken on one screen and placed on a later one, until the data is reset. The last test reaches
 * the same code through a real change of scene.
 */
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/pack/SaveFaceFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Size;
using engine::Vec2;

// One frozen picture: what takes it, where the game data keeps it, and the node it is
// measured against.
struct Snapshot {
    const char* name;
    // Plain function pointers, so the lambdas that fill them cannot capture anything and must
    // reach the game data through its instance.
    void (*freeze)(SaveFaceView* screen);
    RenderTexture* (*held)();
};

// The order matters: tests index this table directly, with the two donuts at 0 and 1 and the
// filled box at 2.
const Snapshot kSnapshots[] = {
    {"first donut", [](SaveFaceView* v) { v->onSaveTianTianQuan1(); },
     [] { return VexoData::getInstance()->getSaveTianTianQuan1(); }},
    {"second donut", [](SaveFaceView* v) { v->onSaveTianTianQuan2(); },
     [] { return VexoData::getInstance()->getSaveTianTianQuan2(); }},
    {"filled box", [](SaveFaceView* v) { v->onSaveFace(); },
     [] { return VexoData::getInstance()->getSaveFace(); }},
};

// The glazing board and the packaging table in one tree: the UI node sits at (40, 60) scaled
// by 1.5; "tiantianquan" (200 × 160, scale 0.8) at (300, 400); the box body "hezi"
// (300 × 250, scale 0.5) at (100, 200) holds the two box slots.
class SaveFaceCaptureTest : public SaveFaceTest {
  protected:
    void SetUp() override {
        SaveFaceTest::SetUp();
        ui->setPosition(40, 60);
        ui->setScale(1.5f);
        donut = addDonut(ui, "tiantianquan");
        donut->setPosition(300, 400);
        donut->setScale(0.8f);
        hezi = addPart(ui, "hezi", 300, 250, 100, 200);
        hezi->setScale(0.5f);
        slot1 = addPart(hezi, "tiantianquan1", 300, 250);
        slot2 = addPart(hezi, "tiantianquan2", 300, 250);
    }
    // Returns what the game data holds after the call, not something the call hands back. When
    // freezing is skipped, this is therefore the earlier picture, or null if there was none.
    RenderTexture* snap(const Snapshot& s) {
        s.freeze(view);
        return s.held();
    }

    engine::Sprite* donut = nullptr;
    Node* hezi = nullptr;
    Node* slot1 = nullptr;
    Node* slot2 = nullptr;
};

TEST_F(SaveFaceCaptureTest, ADonutIsFrozenIntoAWindowSizedPictureMeasuredAgainstIt) {
    // The texture's pixel size is cut down to 1080 × 1920, while the anchor and the off-screen
    // position below still use the full 1080.6 and 1920.9.
    director->setWinSize(Size(1080.6f, 1920.9f));  // whole pixels only
    for (int i = 0; i < 2; ++i) {
        RenderTexture* picture = snap(kSnapshots[i]);
        ASSERT_NE(picture, nullptr) << kSnapshots[i].name;
        EXPECT_EQ(picture->getPixelsWide(), 1080);
        EXPECT_EQ(picture->getPixelsHigh(), 1920);
        // The ring stands at (40 + 300 × 1.5, 60 + 400 × 1.5) = (490, 660) on screen.
        EXPECT_FLOAT_EQ(picture->getSprite()->getAnchorPoint().x, 490 / 1080.6f);
        EXPECT_FLOAT_EQ(picture->getSprite()->getAnchorPoint().y, 660 / 1920.9f);
        // 200 × 160 drawn at 0.8 × 1.5.
        EXPECT_FLOAT_EQ(picture->getContentSize().width, 240);
        EXPECT_FLOAT_EQ(picture->getContentSize().height, 192);
        EXPECT_EQ(picture->getParent(), view) << "kept off-screen on the screen itself";
        EXPECT_EQ(picture->getPosition(), Vec2(-1080.6f, -1920.9f));
    }
    // Each donut has its own place in the game data, and freezing either must not fill the one for
    // the box.
    EXPECT_NE(data()->getSaveTianTianQuan1(), data()->getSaveTianTianQuan2());
    EXPECT_EQ(data()->getSaveFace(), nullptr);
}

TEST_F(SaveFaceCaptureTest, TheFilledBoxIsMeasuredAgainstTheBoxBody) {
    RenderTexture* picture = snap(kSnapshots[2]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 1080);
    EXPECT_EQ(picture->getPixelsHigh(), 1920);
    // The box body stands at (40 + 100 × 1.5, 60 + 200 × 1.5) = (190, 360), drawn at 0.75.
    EXPECT_FLOAT_EQ(picture->getSprite()->getAnchorPoint().x, 190 / 1080.0f);
    EXPECT_FLOAT_EQ(picture->getSprite()->getAnchorPoint().y, 360 / 1920.0f);
    // 300 × 250 at a combined scale of 0.5 × 1.5 = 0.75 gives 225 × 187.5. The content size
    // follows the box body, although the texture covers the whole window.
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 225);
    EXPECT_FLOAT_EQ(picture->getContentSize().height, 187.5f);
    EXPECT_EQ(picture->getParent(), view);
    EXPECT_EQ(data()->getSaveTianTianQuan1(), nullptr);
    EXPECT_EQ(slot1->getChildrenCount(), 0u) << "drawing does not move the donuts";
}

TEST_F(SaveFaceCaptureTest, ANewPictureReleasesTheOneItReplaces) {
    for (const Snapshot& s : kSnapshots) {
        // Our own reference keeps the old picture alive, so its count can still be read after it
        // has been replaced.
        RefPtr<RenderTexture> old(snap(s));
        ASSERT_TRUE(old) << s.name;
        const unsigned before = old->getReferenceCount();  // ours, the data's, the screen's
        RenderTexture* fresh = snap(s);
        EXPECT_NE(fresh, old.get()) << s.name;
        // Exactly one reference may go, the one held by the game data; ours must remain, or the
        // comparison itself would read a freed picture.
        EXPECT_EQ(old->getReferenceCount(), before - 1) << s.name;
    }
}

TEST_F(SaveFaceCaptureTest, ThePicturesOutliveTheirScreenUntilTheGameDataIsReset) {
    RefPtr<RenderTexture> held[3];
    for (int i = 0; i < 3; ++i)
        held[i] = snap(kSnapshots[i]);
    // Dropping the screen also drains the pool, so no pending release is left to blur the exact
    // counts that follow.
    dropScreen();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kSnapshots[i].held(), held[i].get());
        EXPECT_EQ(held[i]->getParent(), nullptr);
        EXPECT_EQ(held[i]->getReferenceCount(), 2u) << "ours and the game data's";
    }
    VexoData::resetInstance();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(held[i]->getReferenceCount(), 1u) << kSnapshots[i].name;
    // data() fetches the instance anew after the reset, and the new one must start without a
    // picture.
    EXPECT_EQ(data()->getSaveFace(), nullptr);
}

TEST_F(SaveFaceCaptureTest, WithoutItsReferenceNodeTheHeldPictureIsKept) {
    RenderTexture* box = snap(kSnapshots[2]);
    RenderTexture* first = snap(kSnapshots[0]);
    // Both pictures are taken before their reference nodes go. Freezing again then has nothing to
    // measure against, and must leave the stored picture in place instead of clearing it or
    // storing an unmeasured one.
    hezi->removeFromParent();
    donut->removeFromParent();
    EXPECT_EQ(snap(kSnapshots[2]), box);
    EXPECT_EQ(snap(kSnapshots[0]), first);
}

TEST_F(SaveFaceCaptureTest, PlacingWithoutAFrozenDonutLeavesTheTargetUnchanged) {
    // Stands for whatever the slot already shows. With no frozen donut the call must stop before
    // it empties the slot.
    Node* earlier = Node::create();
    slot1->addChild(earlier);
    view->addSaveTianTianQuan1();
    view->addSaveTianTianQuan2();
    ASSERT_EQ(slot1->getChildrenCount(), 1u);
    EXPECT_EQ(slot1->getChildren()[0].get(), earlier);
    EXPECT_EQ(slot2->getChildrenCount(), 0u);
}

struct Placing {
    void (*freeze)(SaveFaceView* screen);
    void (*place)(SaveFaceView* screen);
    // Used just to label failures; the slot itself is found by the screen.
    const char* target;
};

TEST_F(SaveFaceCaptureTest, AFrozenDonutFromAnEarlierScreenFillsItsBoxSlot) {
    const Placing cases[] = {
        {[](SaveFaceView* v) { v->onSaveTianTianQuan1(); },
         [](SaveFaceView* v) { v->addSaveTianTianQuan1(); }, "tiantianquan1"},
        {[](SaveFaceView* v) { v->onSaveTianTianQuan2(); },
         [](SaveFaceView* v) { v->addSaveTianTianQuan2(); }, "tiantianquan2"},
    };
    // Both donuts are frozen before the first screen is dropped, so the new screen can get them
    // from nowhere but the game data.
    for (const Placing& c : cases) {
        c.freeze(view);
    }
    dropScreen();

    SaveFaceView* table = makeScreen();
    scene->addChild(table);
    Node* box = addPart(table->getUINode(), "hezi", 300, 250);
    // The slots differ in size on purpose: the centres become (150, 125) and (100, 50), so a fixed
    // position could not pass for both.
    Node* slots[2] = {addPart(box, "tiantianquan1", 300, 250),
                      addPart(box, "tiantianquan2", 200, 100)};
    for (Node* slot : slots)
        slot->addChild(Node::create());  // whatever the slot showed before
    for (int i = 0; i < 2; ++i) {
        cases[i].place(table);
        ASSERT_EQ(slots[i]->getChildrenCount(), 1u) << cases[i].target;
        auto* shown = dynamic_cast<RenderTexture*>(slots[i]->getChildren()[0].get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, i == 0 ? data()->getSaveTianTianQuan1() : data()->getSaveTianTianQuan2());
        EXPECT_EQ(shown->getPosition(),
                  slots[i]->getContentSize().width == 300 ? Vec2(150, 125) : Vec2(100, 50));
        // A frozen donut is 240 × 192 (see the fixture); it is shown 189 × 157.
        EXPECT_FLOAT_EQ(shown->getScaleX(), 189 / 240.0f);
        // Width and height are scaled separately, 189 / 240 = 0.7875 and 157 / 192 ≈ 0.818, and
        // the result is the same for both slots despite their different sizes.
        EXPECT_FLOAT_EQ(shown->getScaleY(), 157 / 192.0f);
    }
}

TEST_F(SaveFaceCaptureTest, PlacingTheSameDonutAgainMovesItRatherThanCopyingIt) {
    view->onSaveTianTianQuan1();
    view->addSaveTianTianQuan1();
    view->addSaveTianTianQuan1();
    RenderTexture* picture = data()->getSaveTianTianQuan1();
    EXPECT_EQ(picture->getParent(), slot1);
    EXPECT_EQ(slot1->getChildrenCount(), 1u);
    int offScreen = 0;
    // Freezing hung the picture on the view itself. A node has one parent, so once it is placed in
    // the slot no render texture may remain among the view's children.
    for (const auto& child : view->getChildren())
        offScreen += dynamic_cast<RenderTexture*>(child.get()) ? 1 : 0;
    EXPECT_EQ(offScreen, 0);
}

TEST_F(SaveFaceCaptureTest, LeavingThePackagingScreenFreezesTheFilledBox) {
    VexoSceneTable::fillAll();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_DRESSUP, false);
    // Keeps the screen alive while it moves from the test scene to the main layer, and again after
    // the scene change removes it, so its parent can be checked.
    RefPtr<SaveFaceView> packaging(view);
    view->removeFromParent();
    VexoMainLayer::getInstance()->addUINode(view);
    // Shows that neither entering the packaging scene nor moving the view has frozen anything, so
    // the picture found later must come from leaving.
    ASSERT_EQ(data()->getSaveFace(), nullptr);

    screens->changeScene(SCENE_SHOW, false);
    RenderTexture* picture = data()->getSaveFace();
    ASSERT_NE(picture, nullptr);
    // Measured on the packaging screen's box before the screen went.
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 225);
    EXPECT_EQ(packaging->getParent(), nullptr) << "then the screen went";
    EXPECT_EQ(picture->getParent(), packaging.get());

    // Leaving any other screen freezes nothing.
    screens->changeScene(SCENE_SELECT, false);
    // The same pointer must still be held; a second freeze would have stored a different picture.
    EXPECT_EQ(data()->getSaveFace(), picture);
}

}  // namespace
