// What the home screen shows, on phones of two shapes and a tablet: the background's floating
// decorations stay whole on the screen and clear of every button, and the add-more column's
// names stay clear of the more-games button, the start button and the other tiles.
#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/promo/AddMoreView.h"
#include "game/screens/HomeView.h"
#include "tests/game/support/HeadlessScreenTest.h"

namespace {

// The node's content rectangle in window pixels (the box around it when it is turned).
engine::Rect worldBox(const engine::Node* node) {
    // All four corners are converted, not just two opposite ones, because a turned node can have
    // its extremes at any of them. A 100 x 40 node turned by 90 degrees gives a box of 40 x 100.
    const engine::Size size = node->getContentSize();
    // The limits start inverted, so the first corner replaces all four of them and the later
    // corners can only widen the box.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vec2 corner :
         {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
          engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 p = node->convertToWorldSpace(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Strictly overlapping (touching edges do not count).
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // Two boxes overlap when their ranges cross on both axes. With spans 0 to 10 and 10 to 20 the
    // test 10 < 10 fails, so neighbours that share an edge pass.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Walks the tree depth first and appends matches to `out` without clearing it, so results of
// several calls can be gathered. A hidden node ends the walk for its whole subtree: a button
// inside a hidden parent is not reported even if its own flag says visible. The search goes on
// below a match.
void collect(engine::Node* node, const std::vector<std::string>& names,
             std::vector<engine::Node*>* out) {
    if (!node->isVisible())
        return;
    for (const std::string& name : names) {
        if (node->getName() == name)
            out->push_back(node);
    }
    for (const auto& child : node->getChildren())
        collect(child.get(), names, out);
}

// The base class is a template parameter that fixes the window size. Its members are therefore
// dependent names, and the tests have to reach them through this->.
template <class Window>
class HomeLayout : public Window {
  protected:
    // The lists are filled before the scene change so that the home screen is built with its apps
    // at hand. A failed cast is reported here but still returned as null, so each test asserts on
    // the result before using it.
    HomeView* openHome() {
        FrontTest::fillLists(0, 3, 6);
        AppManager::getInstance()->setisFirst(false);
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        auto* home = dynamic_cast<HomeView*>(VexoMainLayer::getInstance()->getUINode());
        EXPECT_NE(home, nullptr);
        return home;
    }
    // Null when the home screen has no visible node of that name, or when the first one found is
    // of another type.
    static AddMoreView* addMore(HomeView* home) {
        std::vector<engine::Node*> found;
        collect(home, {"addMoreView"}, &found);
        return found.empty() ? nullptr : dynamic_cast<AddMoreView*>(found.front());
    }
    engine::Rect windowBox() const {
        return engine::Rect(0, 0, float(Window::kWidth), float(Window::kHeight));
    }
};

using Windows = ::testing::Types<HeadlessScreenTestOf<1080, 1920>, HeadlessScreenTestOf<1080, 2340>,
                                 HeadlessScreenTestOf<1536, 2048>>;
// Each test below runs once per window, so two tests on three sizes make six runs.
TYPED_TEST_SUITE(HomeLayout, Windows);

TYPED_TEST(HomeLayout, FloatingDecorationsStayWholeAndClearOfTheButtons) {
    HomeView* home = this->openHome();
    ASSERT_NE(home, nullptr);
    // The background loops every 4 s; at the quarter turns of its donuts, where a donut's box
    // is its own picture's, and at the top of their float.
    this->advance(4);
    // Starting at 4 s and moving on by 1 s, the samples fall at 4, 5, 6 and 7 s, the four quarters
    // of one loop.
    for (int sample = 0; sample < 4; ++sample) {
        SCOPED_TRACE(sample);
        std::vector<engine::Node*> buttons;
        collect(home, {"kefu", "moregames", "start", "common", "title", "anniu"}, &buttons);
        // The column's tiles, names and install marks are added child by child, since their parent
        // nodes are mere containers whose boxes would say little about what is drawn.
        if (AddMoreView* more = this->addMore(home)) {
            for (const char* part : {"root", "name_root", "anzhuang_root"}) {
                for (const auto& child : more->getUINode()->getChildByName(part)->getChildren())
                    buttons.push_back(child.get());
            }
        }
        // Guards the overlap checks below: if the names stopped matching, the list would shrink
        // and those checks would pass without testing much.
        ASSERT_GE(buttons.size(), 13u);
        int decorations = 0;
        for (const auto& child : home->getUIBgNode()->getChildren()) {
            // The backdrop is told apart by area, not by name. On 1080 x 1920 the limit is
            // 1,036,800 square pixels, half of 2,073,600; a larger box is skipped and the rest
            // count as decorations.
            const engine::Rect box = worldBox(child.get());
            // The backdrop itself covers the window.
            if (box.size.width * box.size.height >
                this->windowBox().size.width * this->windowBox().size.height / 2)
                continue;
            ++decorations;
            const engine::Rect win = this->windowBox();
            EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= win.getMaxX() &&
                        box.getMinY() >= 0 && box.getMaxY() <= win.getMaxY())
                << child->getName() << " is cut by the screen's edge";
            for (engine::Node* button : buttons) {
                EXPECT_FALSE(overlap(box, worldBox(button)))
                    << child->getName() << " lies under " << button->getName();
            }
        }
        // Without one decoration the loop above would have checked nothing.
        EXPECT_GE(decorations, 1);
        this->advance(1);
    }
}

TYPED_TEST(HomeLayout, AddMoreNamesStayClearOfTheButtonsAndTheOtherTiles) {
    HomeView* home = this->openHome();
    ASSERT_NE(home, nullptr);
    this->advance(4);
    AddMoreView* more = this->addMore(home);
    ASSERT_NE(more, nullptr);
    // Fixes the number of tiles first, so the name checks below cannot pass on an empty column.
    ASSERT_EQ(more->getIconCount(), 3);
    std::vector<engine::Node*> others;
    collect(home, {"moregames", "start"}, &others);
    ASSERT_EQ(others.size(), 2u);
    // The names themselves are left out of this list. It holds what a name must not touch, and a
    // name would overlap itself.
    for (const char* part : {"root", "anzhuang_root"}) {
        for (const auto& child : more->getUINode()->getChildByName(part)->getChildren())
            others.push_back(child.get());
    }
    for (const auto& name : more->getUINode()->getChildByName("name_root")->getChildren()) {
        auto* label = dynamic_cast<engine::TextLabel*>(name.get());
        ASSERT_NE(label, nullptr);
        // An empty text or a flat box would tell nothing about where real names lie, so both are
        // ruled out before the overlap checks.
        ASSERT_FALSE(label->getString().empty());
        const engine::Rect box = worldBox(label);
        EXPECT_GT(box.size.height, 0);
        EXPECT_GE(box.getMinX(), 0);
        for (engine::Node* other : others) {
            EXPECT_FALSE(overlap(box, worldBox(other)))
                << "name " << label->getTag() << " on " << other->getName() << " "
                << other->getTag();
        }
    }
}

}  // namespace
