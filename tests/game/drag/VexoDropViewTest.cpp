/*
 * Follows the dragged copy of a tool from its appearance on the effect layer, through moves and
 * release, to its removal. Some tests send touches through the whole bar; others set the drop node
 * and call onDropBegin and onRemoveDropView directly, which lets them choose the visibility, the
 * picture, the streak and the landing rule. In the direct form setDropNode comes first, because
 * the copy is made from that node. The tool, its shadow and the drop node are shared state that
 * the end of a flight settles.
 */
#include "game/drag/VexoDropView.h"

#include "engine/render/RenderTexture.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/drag/DragFixture.h"
#include "tests/game/support/GameAssets.h"

namespace {

using engine::Vec2;

float smallScale() {
    return VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

TEST_F(DragTest, TheCopyAppearsOnTheEffectLayerAndFollowsTheFinger) {
    bar->setDropType(TOOL_DROP_TOUCH);
    down(210, 290);
    engine::Node* dropView = copy();
    ASSERT_NE(dropView, nullptr);
    EXPECT_EQ(dropView, bar->getDropingView());
    EXPECT_EQ(bar->getDropNode(), a);
    EXPECT_EQ(dropView->getLocalZOrder(), 100);
    EXPECT_EQ(dropView->getPosition(), Vec2(210, 290));
    EXPECT_EQ(static_cast<engine::Sprite*>(dropView)->getTexture(), a->getTexture());
    EXPECT_EQ(played("anniuA.mp3"), 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    // The copy takes the finger's position itself, with no offset kept from where the tool was
    // gripped.
    move(400, 650);
    EXPECT_EQ(dropView->getPosition(), Vec2(400, 650));
    advance(0.5);  // the pop has settled at the small scale
    EXPECT_FLOAT_EQ(dropView->getScale(), smallScale());
}

TEST_F(DragTest, WhileTheCopyExistsASecondFingerReachesNoScreen) {
    bar->setDropType(TOOL_DROP_TOUCH);
    down(200, 300);
    down(900, 1500, 1);
    up(900, 1500, 1);
    EXPECT_EQ(below->touches, 0);
    up(300, 600);
    // After 0.2 s the copy is still in flight and still holds off the second finger; the further
    // 0.2 s below outlasts the flight, and then the same touch gets through.
    advance(0.2);
    down(900, 1500, 1);  // still flying back
    up(900, 1500, 1);
    EXPECT_EQ(below->touches, 0);
    advance(0.2);
    ASSERT_EQ(copy(), nullptr);
    down(900, 1500, 1);
    EXPECT_EQ(below->touches, 1);
}

// One landing rule with the visibility expected of the tool and its shadow afterwards. Show brings
// both back, Hide hides the tool but leaves the shadow, and Keep leaves both as they were during
// the drag.
struct FlyBackCase {
    bool visibleWhileDragged;
    int rule;
    bool toolVisible;
    bool shadowVisible;
};

class FlyBackTest : public DragTest, public ::testing::WithParamInterface<FlyBackCase> {};

TEST_P(FlyBackTest, TheCopyTakesItsTimeAndTheToolEndsAsTheRuleSays) {
    const FlyBackCase& k = GetParam();
    engine::Touch finger(0, Vec2(600, 900));
    bar->setDropNode(a);
    // The empty file name asks for no particular picture, the third argument says whether the tool
    // stays visible during the drag, and the fourth asks for a streak.
    bar->onDropBegin(&finger, "", k.visibleWhileDragged, false);
    advance(0.5);
    bar->onRemoveDropView(k.rule);
    advance(0.15);
    ASSERT_NE(copy(), nullptr);
    const Vec2 halfway = copy()->getPosition();
    // The flight starts at the finger's x of 600, so a value strictly between 200 and 600 shows
    // the copy is on its way back and has not jumped. The drop node stays set until it lands.
    EXPECT_GT(halfway.x, 200);
    EXPECT_LT(halfway.x, 600);
    EXPECT_EQ(bar->getDropNode(), a);
    advance(0.2);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(bar->getDropingView(), nullptr);
    EXPECT_EQ(bar->getDropNode(), nullptr);
    EXPECT_EQ(a->isVisible(), k.toolVisible);
    EXPECT_EQ(shadow->isVisible(), k.shadowVisible);
}

std::string flyBackName(const ::testing::TestParamInfo<FlyBackCase>& info) {
    const FlyBackCase& k = info.param;
    const char* rules[] = {"Show", "Hide", "Keep"};
    // Rules 0 to 2 index the table and others print as a number, so the last case ends in
    // ShownWhileDraggedRule7. The range check keeps 7 from reading past the three names.
    return std::string(k.visibleWhileDragged ? "ShownWhileDragged" : "HiddenWhileDragged") +
           "Rule" +
           (k.rule >= 0 && k.rule <= 2 ? std::string(rules[k.rule]) : std::to_string(k.rule));
}

INSTANTIATE_TEST_SUITE_P(DropNodeVisible, FlyBackTest,
                         ::testing::Values(FlyBackCase{false, DROP_NODE_SHOW, true, true},
                                           FlyBackCase{true, DROP_NODE_HIDE, false, true},
                                           FlyBackCase{false, DROP_NODE_KEEP, false, false},
                                           FlyBackCase{true, 7, true, true}),
                         flyBackName);

TEST_F(DragTest, ADropTheSubclassHandlesDoesNotFlyBack) {
    bar->setDropType(TOOL_DROP_TOUCH);
    // With the drop handled by the subclass, the release removes the copy at once, and the tool
    // stays hidden unless the subclass shows it.
    bar->handleDrop = true;
    down(200, 300);
    move(600, 900);
    up(600, 900);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(bar->ended, 1);
    advance(0.5);
    EXPECT_FALSE(a->isVisible());  // nothing brought it back
    EXPECT_EQ(bar->getDropNode(), nullptr);
}

TEST_F(DragTest, TheStreakFollowsTheCopyAndGoesWithIt) {
    bar->setDropType(TOOL_DROP_TOUCH);
    bar->withStreak = true;
    down(200, 300);
    engine::MotionStreak* streak = bar->getStreak();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), VexoEffectLayer::getInstance());
    EXPECT_EQ(streak->getPosition(), copy()->getPosition());
    // Ten steps of 20 take the finger from x 200 to 400. A frame runs after each move so that the
    // streak can add points along the way; a single jump would not give it a trail.
    for (int i = 1; i <= 10; ++i) {
        move(200 + 20.0f * static_cast<float>(i), 300);
        frame();
    }
    EXPECT_EQ(streak->getPosition(), Vec2(400, 300));
    EXPECT_GT(streak->getPointCount(), 5u);
    up(400, 300);
    EXPECT_EQ(bar->getStreak(), nullptr);
    EXPECT_EQ(streaks(), 0);
}

TEST_F(DragTest, ASecondDragStartRemovesThePreviousStreakAndCopy) {
    engine::Touch finger(0, Vec2(600, 900));
    bar->setDropNode(a);
    bar->onDropBegin(&finger, "", true, true);
    bar->setDropNode(c);
    bar->onDropBegin(&finger, "", true, true);
    EXPECT_EQ(streaks(), 1);
    int copies = 0;
    // The children are counted by name because getChildByName returns a single match and could not
    // reveal a leftover second copy.
    for (const auto& child : VexoEffectLayer::getInstance()->getChildren())
        copies += child->getName() == "drop_view" ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

TEST_F(DragTest, ANewDragDuringAFlyBackLetsTheOldCopyLandByItsOwnRule) {
    struct Case {
        int rule;
        bool firstToolVisible;
    };
    for (const Case& k : {Case{DROP_NODE_SHOW, true}, Case{DROP_NODE_HIDE, false}}) {
        SCOPED_TRACE(k.rule);
        // The tool starts hidden in both rounds. Under the Show rule the drag also keeps it
        // hidden, so finding it visible right after the next drag begins can come only from the
        // old copy's landing.
        a->setVisible(false);
        engine::Touch finger(0, Vec2(600, 900));
        bar->setDropNode(a);
        bar->onDropBegin(&finger, "", k.rule == DROP_NODE_HIDE, false);
        bar->onRemoveDropView(k.rule);
        advance(0.1);  // still flying back
        bar->setDropNode(c);
        bar->onDropBegin(&finger, "", false, false);
        EXPECT_EQ(a->isVisible(), k.firstToolVisible);
        EXPECT_EQ(bar->getDropNode(), c);
        ASSERT_NE(copy(), nullptr);
        EXPECT_EQ(copy(), bar->getDropingView());
        // One second is well past the end of the old flight. If its ending were still pending, it
        // would clear the new drop node or take away the new copy by now.
        advance(1);
        EXPECT_EQ(bar->getDropNode(), c) << "the old fly-back ended with its copy";
        EXPECT_NE(copy(), nullptr);
        // This ends the second drag too, so the next round starts with no copy on the layer.
        bar->onRemoveDropView(DROP_NODE_SHOW);
        advance(1);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(copy(), nullptr);
    }
}

TEST_F(DragTest, APictureCopyShowsThatPictureAtTheSmallScale) {
    useGameAssets();
    installTextures();
    const std::string file = "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_2.png";
    engine::Touch finger(0, Vec2(600, 900));
    bar->setDropNode(a);
    bar->onDropBegin(&finger, file, true, false);
    auto* dropView = static_cast<engine::Sprite*>(copy());
    ASSERT_NE(dropView, nullptr);
    EXPECT_EQ(dropView->getTextureName(), file);
    EXPECT_GT(dropView->getContentSize().width, 0);
    advance(0.5);
    EXPECT_FLOAT_EQ(dropView->getScale(), smallScale());
    EXPECT_TRUE(a->isVisible());
}

// The node gets three kinds of children: a picture with a child of its own, a render texture and a
// plain node. The copy keeps their order, so the checks below find them by index.
TEST_F(DragTest, AReaderCopyRebuildsTheNodeAndTwoLevelsOfChildren) {
    a->setContentSize(engine::Size(120, 80));
    engine::Sprite* face = picture(a, "face", 0, 10, 20);
    face->setAnchorPoint(Vec2(0, 1));
    engine::Node* dot = engine::Node::create();
    dot->setPosition(3, 4);
    dot->setContentSize(engine::Size(5, 6));
    face->addChild(dot);
    engine::RenderTexture* paint = engine::RenderTexture::create(64, 32);
    paint->getSprite()->setAnchorPoint(Vec2(0, 0));
    paint->setScale(2, 3);
    paint->setPosition(30, 40);
    a->addChild(paint);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(50, 60);
    holder->setAnchorPoint(Vec2(0.5f, 0.5f));
    holder->setContentSize(engine::Size(7, 8));
    a->addChild(holder);

    engine::Touch finger(0, Vec2(600, 900));
    bar->setDropNode(a);
    // The word reader in place of a picture path selects the rebuild of the node with its
    // children.
    bar->onDropBegin(&finger, "reader", false, false);
    auto* dropView = static_cast<engine::Sprite*>(copy());
    ASSERT_NE(dropView, nullptr);
    EXPECT_EQ(dropView->getTexture(), a->getTexture());
    EXPECT_EQ(dropView->getContentSize(), engine::Size(120, 80));
    ASSERT_EQ(dropView->getChildrenCount(), 3u);

    auto* faceCopy = dynamic_cast<engine::Sprite*>(dropView->getChildren()[0].get());
    ASSERT_NE(faceCopy, nullptr);
    EXPECT_EQ(faceCopy->getTexture(), face->getTexture());
    EXPECT_EQ(faceCopy->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(faceCopy->getPosition(), Vec2(10, 20));
    ASSERT_EQ(faceCopy->getChildrenCount(), 1u);
    EXPECT_EQ(faceCopy->getChildren()[0]->getContentSize(), engine::Size(5, 6));

    // A render texture is copied as a flat sprite. Its size of 64 x 32 and its scale and position
    // come from the render texture, while the anchor of (0, 0) comes from the inner sprite, where
    // the setup put it.
    auto* paintCopy = dynamic_cast<engine::Sprite*>(dropView->getChildren()[1].get());
    ASSERT_NE(paintCopy, nullptr);
    EXPECT_EQ(paintCopy->getContentSize(), engine::Size(64, 32));
    EXPECT_EQ(paintCopy->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(paintCopy->getScaleX(), 2);
    EXPECT_EQ(paintCopy->getScaleY(), 3);
    EXPECT_EQ(paintCopy->getPosition(), Vec2(30, 40));
    EXPECT_EQ(paintCopy->getChildrenCount(), 0u);  // not the render texture's inner sprite

    engine::Node* holderCopy = dropView->getChildren()[2].get();
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(holderCopy), nullptr);
    EXPECT_EQ(holderCopy->getPosition(), Vec2(50, 60));
    EXPECT_EQ(holderCopy->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(holderCopy->getContentSize(), engine::Size(7, 8));
}

TEST_F(DragTest, AViewLeavingMidDragTakesItsCopyAlong) {
    bar->setDropType(TOOL_DROP_TOUCH);
    bar->withStreak = true;
    down(200, 300);
    ASSERT_NE(copy(), nullptr);
    // The first finger is still down here. Leaving the scene has to clear the copy and the streak,
    // and the next touch must reach the screen beneath again.
    bar->removeFromParent();
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(streaks(), 0);
    down(900, 1500, 1);
    EXPECT_EQ(below->touches, 1);
}

}  // namespace
