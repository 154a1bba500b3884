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
        // Both items cover x 150..250, y 275..325 (anchor (0.5, 0.5) at (200, 300)).
        first = button("first");
        second = button("second");
        parent = engine::Node::create();
        scene->addChild(parent);
        menu = Menu::create({first, second});
        parent->addChild(menu);
        // Behind everything: tells whether the menu let a touch through.
        behind = engine::EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++behindAsked;
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }
    MenuItemImage* button(const std::string& name) {
        auto* item = MenuItemImage::create("btn.png", "btn_down.png", [this, name](MenuItem* s) {
            fired.push_back(name);
            senders.push_back(s);
        });
        item->setPosition(200, 300);
        return item;
    }

    engine::Node* parent = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* first = nullptr;
    MenuItemImage* second = nullptr;
    engine::EventListenerTouchOneByOne* behind = nullptr;
    int behindAsked = 0;
    std::vector<std::string> fired;
    std::vector<MenuItem*> senders;
};

TEST_F(MenuTest, TapOnAnItemFiresItsCallbackWithTheItemAsSender) {
    tap(160, 280);
    ASSERT_EQ(fired, std::vector<std::string>{"first"});
    EXPECT_EQ(senders[0], first);
    EXPECT_EQ(behindAsked, 0) << "the menu swallows the touch it claims";
}

TEST_F(MenuTest, PressedItemShowsItsPressedPictureUntilTheFingerLeaves) {
    down(200, 300);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    move(400, 300);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(first->getNormalImage()->isVisible());
    up(400, 300);
}

TEST_F(MenuTest, TouchEndingAwayFromTheItemDoesNotFire) {
    down(200, 300);
    move(400, 600);
    up(400, 600);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(first->isSelected());
}

TEST_F(MenuTest, FingerThatComesBackToTheItemFires) {
    down(200, 300);
    move(400, 600);
    move(210, 310);
    up(210, 310);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(MenuTest, TouchOffEveryItemIsNotClaimed) {
    tap(600, 900);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(behindAsked, 1);
}

TEST_F(MenuTest, HiddenOrDisabledItemsAreSkipped) {
    first->setVisible(false);
    tap(200, 300);
    EXPECT_EQ(fired, std::vector<std::string>{"second"});

    fired.clear();
    first->setVisible(true);
    first->setEnabled(false);
    tap(200, 300);
    EXPECT_EQ(fired, std::vector<std::string>{"second"});

    fired.clear();
    second->setVisible(false);
    tap(200, 300);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(behindAsked, 1) << "nothing left to press: the touch goes on";
}

TEST_F(MenuTest, HiddenMenuOrHiddenAncestorClaimsNothing) {
    for (engine::Node* hidden : {static_cast<engine::Node*>(menu), parent}) {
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
    first->setVisible(false);
    up(200, 300);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, ItemFollowsItsTransformForHits) {
    first->setScale(2);  // now covers x 100..300, y 250..350
    tap(110, 340);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    first->setCallback([this](MenuItem* sender) {
        menu->removeFromParent();
        senders.push_back(sender);
    });
    tap(200, 300);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    frame();  // the pool lets go of the menu
    tap(200, 300);
    EXPECT_EQ(senders.size(), 1u);
}

}  // namespace
