/*
 * Drives a menu with simulated touches and records which item callbacks run and with which sender.
 * Two items of the same size lie exactly on top of each other, so a tap there shows which one the
 * menu picks. A listener behind the menu counts the touches that get past it, which separates a
 * touch claimed without firing from one never claimed. Tests move the finger, hide, disable, scale
 * or reorder items between the press and the checks.
 */
#include "engine/widget/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/widget/MenuItemImage.h"
#include "tests/engine/widget/WidgetTest.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;

class MenuTest : public widgettest::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        textures.add("btn.png", 100, 50);
        textures.add("btn_down.png", 100, 50);
        // Both items cover x 150..250, y 275..325 (anchor (0.5, 0.5) at (200, 300)); "top" is
        // added last, so it is drawn over "below".
        below = button("below");
        top = button("top");
        parent = engine::Node::create();
        scene->addChild(parent);
        menu = Menu::create({below, top});
        parent->addChild(menu);
        // Behind everything: tells whether the menu let a touch through.
        behind = engine::EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // Counts and then declines, so it never takes a touch itself.
            ++behindAsked;
            return false;
        };
        // Priority 1 puts this listener after those tied to scene nodes, so the menu is asked
        // first.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }
    MenuItemImage* button(const std::string& name) {
        // The name is captured by value because the callback runs long after button() has
        // returned.
        auto* item = MenuItemImage::create("btn.png", "btn_down.png", [this, name](MenuItem* s) {
            fired.push_back(name);
            senders.push_back(s);
        });
        item->setPosition(200, 300);
        return item;
    }

    engine::Node* parent = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* below = nullptr;
    MenuItemImage* top = nullptr;
    engine::EventListenerTouchOneByOne* behind = nullptr;
    int behindAsked = 0;
    std::vector<std::string> fired;
    std::vector<MenuItem*> senders;
};

TEST_F(MenuTest, TapOnAnItemFiresItsCallbackWithTheItemAsSender) {
    // Close to the lower left corner of the items (150, 275), so the whole rectangle is tested and
    // not just its centre.
    tap(160, 280);
    ASSERT_EQ(fired, std::vector<std::string>{"top"});
    EXPECT_EQ(senders[0], top);
    EXPECT_EQ(behindAsked, 0) << "the menu swallows the touch it claims";
}

TEST_F(MenuTest, PressedItemShowsItsPressedPictureUntilTheFingerLeaves) {
    down(200, 300);
    EXPECT_TRUE(top->isSelected());
    EXPECT_FALSE(below->isSelected());
    EXPECT_TRUE(top->getSelectedImage()->isVisible());
    EXPECT_FALSE(top->getNormalImage()->isVisible());
    // x = 400 is well right of the item's edge at 250, but the finger is still down.
    move(400, 300);
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(top->getNormalImage()->isVisible());
    up(400, 300);
}

TEST_F(MenuTest, TouchEndingAwayFromTheItemDoesNotFire) {
    down(200, 300);
    move(400, 600);
    up(400, 600);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(top->isSelected());
}

TEST_F(MenuTest, FingerThatComesBackToTheItemFires) {
    down(200, 300);
    move(400, 600);
    // The menu keeps following a touch that left the item, so coming back presses the item again.
    move(210, 310);
    up(210, 310);
    EXPECT_EQ(fired, std::vector<std::string>{"top"});
}

TEST_F(MenuTest, TouchOffEveryItemIsNotClaimed) {
    tap(600, 900);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(behindAsked, 1);
}

TEST_F(MenuTest, HiddenOrDisabledItemsAreSkipped) {
    top->setVisible(false);
    tap(200, 300);
    EXPECT_EQ(fired, std::vector<std::string>{"below"});

    fired.clear();
    top->setVisible(true);
    top->setEnabled(false);
    tap(200, 300);
    EXPECT_EQ(fired, std::vector<std::string>{"below"});

    fired.clear();
    below->setVisible(false);
    tap(200, 300);
    EXPECT_TRUE(fired.empty());
    // Still 1 after three taps: the first two were claimed by "below" and only the last got
    // through.
    EXPECT_EQ(behindAsked, 1) << "nothing left to press: the touch goes on";
}

TEST_F(MenuTest, HiddenMenuOrHiddenAncestorClaimsNothing) {
    for (engine::Node* hidden : {static_cast<engine::Node*>(menu), parent}) {
        // Reset for each round, as is the visibility below, so that the menu and its parent are
        // tested separately.
        behindAsked = 0;
        hidden->setVisible(false);
        tap(200, 300);
        EXPECT_TRUE(fired.empty());
        EXPECT_EQ(behindAsked, 1);
        hidden->setVisible(true);
    }
}

TEST_F(MenuTest, ItemHiddenWhilePressedDoesNotFire) {
    down(200, 300);
    // The press was valid when it began; visibility has to count again at release.
    top->setVisible(false);
    up(200, 300);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, ItemFollowsItsTransformForHits) {
    below->setScale(2);  // now covers x 100..300, y 250..350
    // Outside the unscaled "top" (x 150..250, y 275..325), so the tap can only reach the enlarged
    // item.
    tap(110, 340);
    EXPECT_EQ(fired, std::vector<std::string>{"below"});
}

TEST_F(MenuTest, TheItemDrawnOnTopAnswersWhereItemsOverlap) {
    // z-order decides the drawing before the order of addition does
    struct Case {
        int belowZ, topZ;
        const char* answers;
    };
    // With equal z the later added item wins; a higher z for "below" or a lower one for "top"
    // turns that around.
    for (const Case& c : {Case{0, 0, "top"}, Case{1, 0, "below"}, Case{0, -1, "below"}}) {
        SCOPED_TRACE(c.answers);
        below->setLocalZOrder(c.belowZ);
        top->setLocalZOrder(c.topZ);
        fired.clear();
        tap(200, 300);
        EXPECT_EQ(fired, std::vector<std::string>{c.answers});
    }
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    top->setCallback([this](MenuItem* sender) {
        menu->removeFromParent();
        // Runs after the removal, so the item holding this callback has to stay alive until the
        // callback returns.
        senders.push_back(sender);
    });
    tap(200, 300);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    frame();  // the pool lets go of the menu
    // The menu and its items may be gone by now, so the test taps again without touching their
    // pointers.
    tap(200, 300);
    EXPECT_EQ(senders.size(), 1u);
}

}  // namespace
