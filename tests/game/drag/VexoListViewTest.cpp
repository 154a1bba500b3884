/*
 * Exercises a strip of items in which one touch can scroll the strip, choose an item or pull an
 * item out as a copy. ListTest puts a BoxStrip with twelve boxes over a screen that counts its
 * touches, and sends input through the event dispatcher so that the order of the listeners is
 * tested as well. HandMadeList supplies an area of known size for the cell tests. The dragged copy
 * lives on the effect layer, outside the strip. Each fill replaces the items and the table, so
 * pointers taken earlier, the fixture's table included, must be fetched again before further use.
 */
#include "game/drag/VexoListView.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Texture.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoUIView.h"
#include "tests/game/drag/DragFixture.h"
#include "tests/game/support/GameAssets.h"
#include "tests/support/CaseName.h"

namespace {

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// An item that counts how often it is chosen.
class CountingIcon : public VexoListIconView {
  public:
    static CountingIcon* create() {
        auto* v = new CountingIcon();
        v->init();
        v->autorelease();
        return v;
    }
    void onClick() override {
        ++clicks;
        // The hook runs inside the strip's handling of the choice, which lets a test refill the
        // strip at that very moment.
        if (whenChosen)
            whenChosen();
    }
    int clicks = 0;
    std::function<void()> whenChosen;
};

// A strip on a UI node of its own: "quyu" is 640 x 130 at (20, 15), the UI node at `scale`.
class HandMadeList : public VexoListView {
  public:
    // The area must be in place under the UI node before addIconView is called, because the list
    // builds its table inside the node named quyu and builds none without it.
    static HandMadeList* create(float scale) {
        auto* v = new HandMadeList();
        v->init();
        v->autorelease();
        engine::Node* ui = engine::Node::create();
        ui->setScale(scale);
        v->addChild(ui);
        v->setUINode(ui);
        engine::Node* area = engine::Node::create();
        area->setName("quyu");
        area->setContentSize(Size(640, 130));
        area->setPosition(20, 15);
        ui->addChild(area);
        return v;
    }
};

// The packaging screen's strip file of the asset pack with its twelve boxes.
class BoxStrip : public VexoListView {
  public:
    static BoxStrip* create() {
        auto* v = new BoxStrip();
        v->init();
        v->autorelease();
        return v;
    }
    void onRun() override {
        engine::Node* ui = VexoReaderManager::getNodeFromStudio680_1024("baozhuang_list.csb",
                                                                        ALIGN_CENTER, SCALE_SMALL);
        addChild(ui);
        setUINode(ui);
    }
    // Replaces the items and the raw pointers to them together. The strip's own list keeps the
    // items alive, so the pointers in icons are good until the next fill.
    void fill(int direction = LIST_DIRECTION_HORIZONTAL) {
        icons.clear();
        std::vector<RefPtr<VexoListIconView>> list;
        for (int n = 1; n <= 12; ++n) {
            CountingIcon* icon = CountingIcon::create();
            // Numbers and pictures count from 1 but icons counts from 0, so icons[2] has number 3
            // and shows hezixuanze_3.png.
            icon->setIconNum(n);
            icon->setIconStyle(1);
            icon->setListView(this);
            icon->addFile("dount/BZ/hzxuanze/hezixuanze_" + std::to_string(n) + ".png");
            icons.push_back(icon);
            list.emplace_back(icon);
        }
        // Allows items to be pulled out. A test that wants this off must switch it off after fill,
        // which turns it on again.
        setIsDroped(true);
        addIconView(list, direction);
    }
    std::vector<CountingIcon*> icons;
};

std::vector<RefPtr<VexoListIconView>> iconsOfSize(const std::vector<Size>& sizes) {
    std::vector<RefPtr<VexoListIconView>> list;
    for (const Size& size : sizes) {
        CountingIcon* icon = CountingIcon::create();
        // These items have no picture, so their size is exactly what the case gives.
        icon->setContentSize(size);
        list.emplace_back(icon);
    }
    return list;
}

// Converting from the node's own space takes its anchor and the scales of its parents into
// account, so the result can be used directly as a touch position.
Vec2 worldCentre(const engine::Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// The box strip of the pack on a 1080 x 1920 window, above a screen that counts its touches.
class ListTest : public GameTest {
  protected:
    // The assets and textures must be ready before the strip loads its layout and pictures. The
    // counting screen is added first so that it lies beneath the strip, and the table is fetched
    // after fill because fill creates it.
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
        engine::AudioEngine::setCurrent(&audio);
        screen = CountingView::create();
        scene->addChild(screen);
        strip = BoxStrip::create();
        scene->addChild(strip);
        strip->fill();
        scene->addChild(VexoEffectLayer::getInstance());
        table = strip->getTableView();
        ASSERT_NE(table, nullptr);
    }
    // Where icon `i` (0-based) is on the window.
    Vec2 at(int i) const { return worldCentre(strip->icons[static_cast<size_t>(i)]); }
    void down(Vec2 p, int id = 0) { send(engine::InputEvent::Type::TouchDown, p, id); }
    void move(Vec2 p, int id = 0) { send(engine::InputEvent::Type::TouchMove, p, id); }
    void up(Vec2 p, int id = 0) { send(engine::InputEvent::Type::TouchUp, p, id); }
    void send(engine::InputEvent::Type type, Vec2 p, int id) {
        director->getEventDispatcher()->dispatch(engine::InputEvent::touch(type, p.x, p.y, id));
    }
    engine::Node* copy() const {
        return VexoEffectLayer::getInstance()->getChildByName("drop_view");
    }
    // Sums over the current items alone: choices made on items that a later fill replaced are no
    // longer counted.
    int clicks() const {
        int n = 0;
        for (const CountingIcon* icon : strip->icons)
            n += icon->clicks;
        return n;
    }
    // Converts strip units to window distances. A pull of 60 strip units is a finger movement of
    // 60 * s().
    float s() const { return strip->getUINode()->getScale(); }

    engine::RecordingAudioEngine audio;
    CountingView* screen = nullptr;
    BoxStrip* strip = nullptr;
    engine::TableView* table = nullptr;
};

TEST_F(ListTest, TheTableFillsTheStripAreaAtTheScreenScale) {
    engine::Node* area = strip->getUINode()->getChildByName("quyu");
    EXPECT_EQ(table->getParent(), area);
    EXPECT_EQ(table->getViewSize(), area->getContentSize());
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::Horizontal);
    // The UI node is scaled by s, the area by 1 / s and the table by s again. Multiplied together,
    // the cells appear at s on the window, while the area's own units match window units.
    EXPECT_FLOAT_EQ(area->getScale(), 1 / s());
    EXPECT_FLOAT_EQ(table->getScale(), s());
    EXPECT_GT(s(), 1.0f);
    // Twelve 100-unit pictures in 128-unit items: 12 cells of 128 x the strip's height, and
    // only the ones in view are in the table.
    ASSERT_EQ(table->numberOfCells(), 12);
    EXPECT_EQ(table->getContentSize(), Size(12 * 128, area->getContentSize().height));
    const int shown = static_cast<int>(table->getContainer()->getChildrenCount());
    // The number of cells needed to cover the strip. A width of 640 would give 5, and one more is
    // allowed for a cell at the edge.
    const int fit = static_cast<int>(std::ceil(area->getContentSize().width / 128));
    EXPECT_GE(shown, fit);
    EXPECT_LE(shown, fit + 1);
    for (int i = 0; i < shown; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(strip->icons[static_cast<size_t>(i)]->getParent(), cell);
        // Items sit at the middle of their cells: half of 128 is 64.
        EXPECT_EQ(strip->icons[static_cast<size_t>(i)]->getPosition(),
                  Vec2(64, area->getContentSize().height / 2));
    }
}

TEST_F(ListTest, TheOpeningSlideShowsTheFarEndAndGlidesBackToTheFirstItem) {
    strip->onRunEndSlideStart();
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    // A quarter of a second in, the offset lies between the far end, which is negative, and 0. By
    // 0.55 s the slide must be over.
    advance(0.25);
    EXPECT_GT(table->getContentOffset().x, table->minContainerOffset().x);
    EXPECT_LT(table->getContentOffset().x, 0);
    advance(0.3);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_NE(table->cellAtIndex(0), nullptr);
}

TEST_F(ListTest, AVerticalStripOpensAtItsBottomAndGlidesUpToItsFirstItem) {
    strip->fill(LIST_DIRECTION_VERTICAL);
    // The refill made a new table, so the fixture's pointer is renewed before use.
    table = strip->getTableView();
    strip->onRunEndSlideStart();
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::Vertical);
    // On a vertical strip the ends are swapped: offset 0 shows the bottom, and the first item is
    // at the top, at the minimum offset.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    advance(0.55);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_NE(table->cellAtIndex(0), nullptr);
}

TEST_F(ListTest, AShortMoveAlongTheStripScrollsItAndNeverDrags) {
    const Vec2 start = at(1);
    const Vec2 offset = table->getContentOffset();
    down(start);
    // The sideways parts of these moves are 30 and 54 strip units, both short of the 60 that pull
    // an item out, so the touch remains a scroll.
    move(start + Vec2(-100, 0.5f * 60 * s()));
    move(start + Vec2(-300, 0.9f * 60 * s()));
    EXPECT_EQ(copy(), nullptr);
    EXPECT_FALSE(strip->isDraggingItem());
    EXPECT_TRUE(table->isDragging());
    // The finger moves in window units and the offset in table units, so 300 on the window scrolls
    // the strip by 300 / s().
    EXPECT_NEAR(table->getContentOffset().x, offset.x - 300 / s(), 0.5);
    up(start + Vec2(-300, 0));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(screen->touches, 0);
}

TEST_F(ListTest, AnItemPulledOutOfTheStripFollowsTheFingerAndIsChosenWhereverItIsLetGo) {
    CountingIcon* item = strip->icons[2];
    const Vec2 start = at(2);
    down(start);
    // One unit past the limit of 60 is enough to turn the touch into a drag.
    move(start + Vec2(0, 61 * s()));
    ASSERT_NE(copy(), nullptr);
    EXPECT_TRUE(strip->isDraggingItem());
    EXPECT_EQ(strip->getDropNode(), item);
    EXPECT_FALSE(item->isVisible());
    // The table has to give up the touch when the drag starts; otherwise it would go on scrolling
    // under the finger and could count the release as a tap on the cell.
    EXPECT_FALSE(table->isDragging());
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(copy())->getTexture(),
              static_cast<engine::Sprite*>(item->getChildByName("icon"))->getTexture());
    const Vec2 offset = table->getContentOffset();
    move(Vec2(100, 1700));
    EXPECT_EQ(copy()->getPosition(),
              VexoEffectLayer::getInstance()->convertToNodeSpace(Vec2(100, 1700)));
    EXPECT_EQ(table->getContentOffset(), offset);  // the strip stays put under a drag

    up(Vec2(100, 1700));  // over nothing
    EXPECT_EQ(item->clicks, 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(strip->isDraggingItem());
    ASSERT_NE(copy(), nullptr);
    // After the choice the copy is hidden but still exists for the length of the flight. The item
    // reappears and the drop node is cleared when that time is over.
    EXPECT_FALSE(copy()->isVisible());
    EXPECT_EQ(item->getChildByName("icon")->getColor(), VexoListIconView::kSelectedColor);
    EXPECT_EQ(strip->icons[1]->getChildByName("icon")->getColor(), engine::Color3B::white());
    advance(VexoDropView::kFlyBackSeconds + 0.05);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(strip->getDropNode(), nullptr);
    EXPECT_EQ(screen->touches, 0);
}

TEST_F(ListTest, ACancelledDragStillChoosesTheItem) {
    const Vec2 start = at(0);
    down(start);
    move(start - Vec2(0, 80 * s()));
    ASSERT_TRUE(strip->isDraggingItem());
    // A cancelled touch ends the drag as a release does, including the choice of the item.
    director->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(strip->icons[0]->clicks, 1);
    EXPECT_FALSE(strip->isDraggingItem());
}

struct DragOutCase {
    const char* what;
    bool allowed;
    // A negative number keeps the item in the strip; 0 and above let it be pulled out.
    int iconNum;
    int direction;
    Vec2 pull;  // in units of 60 x the UI node's scale
    bool drags;
};

class DragOutRule : public ListTest, public ::testing::WithParamInterface<DragOutCase> {};

TEST_P(DragOutRule, AnItemLeavesTheStripOnlyWhenAllowedAndPulledAcrossIt) {
    const DragOutCase& c = GetParam();
    strip->fill(c.direction);
    // This comes after fill, which has just allowed dragging.
    strip->setIsDroped(c.allowed);
    strip->icons[0]->setIconNum(c.iconNum);
    const Vec2 start = at(0);  // in view in both directions
    down(start);
    ASSERT_EQ(strip->getTouchedIcon(), strip->icons[0]);
    // A pull of 1.05 is 63 strip units and passes the limit, while 0.95 is 57 and does not. A pull
    // of 3 along the strip is 180 units and still does not count, since the distance across the
    // strip decides.
    move(start + c.pull * (60 * s()));
    EXPECT_EQ(strip->isDraggingItem(), c.drags);
    EXPECT_EQ(copy() != nullptr, c.drags);
    EXPECT_EQ(strip->icons[0]->isVisible(), !c.drags);
}

// The first field becomes the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragOutRule,
    ::testing::Values(DragOutCase{"HorizontalUp", true, 2, 2, Vec2(0, 1.05f), true},
                      DragOutCase{"HorizontalDown", true, 2, 2, Vec2(0, -1.05f), true},
                      DragOutCase{"HorizontalJustShort", true, 2, 2, Vec2(0, 0.95f), false},
                      DragOutCase{"HorizontalAlong", true, 2, 2, Vec2(3, 0), false},
                      DragOutCase{"VerticalSideways", true, 2, 1, Vec2(-1.05f, 0), true},
                      DragOutCase{"VerticalAlong", true, 2, 1, Vec2(0, 3), false},
                      DragOutCase{"NotAllowed", false, 2, 2, Vec2(0, 2), false},
                      DragOutCase{"NegativeNumber", true, -1, 2, Vec2(0, 2), false},
                      DragOutCase{"NumberZero", true, 0, 2, Vec2(0, 2), true}),
    [](const ::testing::TestParamInfo<DragOutCase>& info) { return info.param.what; });

TEST_F(ListTest, ATapChoosesTheItemAndMakesItTheOnlyGreyOne) {
    tap(at(3).x, at(3).y);
    EXPECT_EQ(strip->icons[3]->clicks, 1);
    tap(at(1).x, at(1).y);
    EXPECT_EQ(strip->icons[1]->clicks, 1);
    EXPECT_EQ(clicks(), 2);
    // Choosing item 1 must also turn item 3, chosen just before, back to white.
    for (size_t i = 0; i < strip->icons.size(); ++i) {
        EXPECT_EQ(strip->icons[i]->getChildByName("icon")->getColor(),
                  i == 1 ? VexoListIconView::kSelectedColor : engine::Color3B::white())
            << i;
    }
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(screen->touches, 0);
}

TEST_F(ListTest, ATapOnACellOutsideTheItemListDoesNothing) {
    // With twelve items the valid indices are 0 to 11, so these are one below, one past the end
    // and far beyond. A null cell has to be ignored too.
    for (int idx : {-1, 12, 40}) {
        engine::TableViewCell* cell = engine::TableViewCell::create();
        cell->setIdx(idx);
        strip->tableCellTouched(table, cell);
    }
    strip->tableCellTouched(table, nullptr);
    EXPECT_EQ(clicks(), 0);
    for (const CountingIcon* icon : strip->icons)
        EXPECT_EQ(icon->getChildByName("icon")->getColor(), engine::Color3B::white());
}

TEST_F(ListTest, ItemsScrolledBackIntoViewComeBackInReusedCells) {
    const Vec2 start = at(0);
    for (int round = 0; round < 3; ++round) {
        // Jumping to the far end and back pushes the first cells out of view and forces the table
        // to supply cells for them again.
        table->setContentOffset(table->minContainerOffset());
        table->setContentOffset(Vec2(0, 0));
    }
    EXPECT_EQ(strip->icons[0]->getParent(), table->cellAtIndex(0));
    EXPECT_EQ(at(0), start);
    tap(start.x, start.y);
    EXPECT_EQ(strip->icons[0]->clicks, 1);
    // Cells that scrolled out were used again: the table keeps no more spare cells than two
    // views' worth, however often the strip went to and fro.
    int spare = 0;
    // Counting the spare cells also takes them out of the table, so it is done after the last tap.
    while (table->dequeueCell())
        ++spare;
    EXPECT_LE(spare, 6);
}

TEST_F(ListTest, EveryCellShowsOnlyItsOwnItemWhereverTheStripScrolls) {
    const float far = table->minContainerOffset().x;
    for (int round = 0; round < 2; ++round) {
        for (int step = 0; step <= 10; ++step) {
            // The first round runs from 0 to the far end in tenths and the second runs back: step
            // 3 is at 3/10 of the way in the first and at 7/10 in the second.
            const float x = far * static_cast<float>(round == 0 ? step : 10 - step) / 10;
            table->setContentOffset(Vec2(x, 0));
            for (int i = 0; i < 12; ++i) {
                engine::TableViewCell* cell = table->cellAtIndex(i);
                // Items out of view have no cell at the moment.
                if (!cell)
                    continue;
                // A reused cell that kept its former item would have two children here, or the
                // wrong one.
                ASSERT_EQ(cell->getChildrenCount(), 1u) << "cell " << i << " at offset " << x;
                EXPECT_EQ(cell->getChildren().front().get(), strip->icons[static_cast<size_t>(i)])
                    << "cell " << i << " at offset " << x;
            }
        }
    }
}

TEST_F(ListTest, ANewListReleasesTheOldItemsAndItsTable) {
    // These references keep the old item and table alive so that their state can be examined after
    // the refill.
    RefPtr<CountingIcon> old(strip->icons[0]);
    RefPtr<engine::TableView> oldTable(table);
    strip->fill();
    EXPECT_NE(strip->getTableView(), oldTable.get());
    EXPECT_EQ(oldTable->getParent(), nullptr);
    EXPECT_EQ(strip->getUINode()->getChildByName("quyu")->getChildrenCount(), 1u);
    // The fixture's table still points to the old table, so the checks from here on go through the
    // strip.
    oldTable = nullptr;
    frame();  // the old table goes with its cells
    // The one reference left is the test's own, which shows that the strip, the old cells and the
    // old table have let go of the item.
    EXPECT_EQ(old->getReferenceCount(), 1u);
    EXPECT_EQ(strip->getIcons().size(), 12u);
}

TEST_F(ListTest, RefillingTheStripUnderADraggedOrReturningItemIsSafe) {
    // (A freed icon reached by the copy's return is a heap-use-after-free under ASan.)
    enum class When { WhileFlyingBack, WhenTheItemIsChosen, WhileStillDragged };
    for (When when : {When::WhileFlyingBack, When::WhenTheItemIsChosen, When::WhileStillDragged}) {
        SCOPED_TRACE(static_cast<int>(when));
        strip->fill();
        if (when == When::WhenTheItemIsChosen)
            strip->icons[2]->whenChosen = [this] { strip->fill(); };
        const Vec2 start = at(2);
        down(start);
        move(start + Vec2(0, 100 * s()));
        ASSERT_TRUE(strip->isDraggingItem());
        if (when == When::WhileStillDragged) {
            strip->fill();
            frame();  // the old items and table go
            EXPECT_EQ(copy(), nullptr) << "the drag ends with the items it dragged";
            // The finger is still down after its item is gone; this move and the release that
            // follows must find nothing to drag or choose.
            move(Vec2(300, 1500));
        }
        up(Vec2(300, 1500));
        if (when == When::WhileFlyingBack) {
            advance(0.1);
            strip->fill();
            EXPECT_EQ(copy(), nullptr) << "the copy lands at once";
        }
        frame();
        advance(VexoDropView::kFlyBackSeconds + 0.05);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_EQ(strip->getDropNode(), nullptr);
        // In two of the rounds an old item was chosen, but the sum covers the new items, which
        // must be untouched.
        EXPECT_EQ(clicks(), 0) << "no item of the new list was chosen";
        for (const CountingIcon* icon : strip->icons)
            EXPECT_TRUE(icon->isVisible());
        tap(at(1).x, at(1).y);  // the strip answers again
        EXPECT_EQ(strip->icons[1]->clicks, 1);
    }
}

TEST_F(ListTest, TouchesOutsideTheStripReachTheScreenBeneath) {
    tap(540, 1800);
    EXPECT_EQ(screen->touches, 1);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ListTest, TheStripIsAskedBeforeAScreenDrawnAboveIt) {
    // Added last, this screen is drawn over the strip, yet the strip still gets the touch first. A
    // pop-up is different, as a later test shows.
    CountingView* above = CountingView::create();
    scene->addChild(above);
    tap(at(2).x, at(2).y);
    EXPECT_EQ(strip->icons[2]->clicks, 1);
    EXPECT_EQ(above->touches, 0);
}

TEST_F(ListTest, WhileACopyFliesBackTheEffectLayerGuardTakesTheNextTouch) {
    const Vec2 start = at(2);
    down(start);
    move(start + Vec2(0, 100 * s()));
    up(start + Vec2(0, 100 * s()));
    ASSERT_NE(copy(), nullptr);
    // This second finger lands on another item while the copy is in flight. The strip must not
    // even note an icon as touched, and the screen beneath must not see the touch.
    down(at(3), 1);
    EXPECT_EQ(strip->getTouchedIcon(), nullptr);
    up(at(3), 1);
    EXPECT_EQ(strip->icons[3]->clicks, 0);
    EXPECT_EQ(screen->touches, 0);
    advance(VexoDropView::kFlyBackSeconds + 0.05);
    tap(at(3).x, at(3).y);
    EXPECT_EQ(strip->icons[3]->clicks, 1);
}

// A pop-up that claims every touch.
class BlockingPopUp : public VexoUIView {
  public:
    static BlockingPopUp* create() {
        auto* v = new BlockingPopUp();
        v->init();
        v->autorelease();
        return v;
    }
    // Returning true claims the touch, so listeners asked later do not receive it.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

TEST_F(ListTest, APopUpOverTheStripTakesItsTouchesFirst) {
    BlockingPopUp* popUp = BlockingPopUp::create();
    scene->addChild(popUp);
    tap(at(2).x, at(2).y);
    EXPECT_EQ(clicks(), 0);
    popUp->removeFromParent();
    tap(at(2).x, at(2).y);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ListTest, OffTheStageTheStripTakesNoTouches) {
    // The extra reference keeps the strip and its items alive after the removal, since clicks()
    // still reads them. The position is taken beforehand because it depends on the strip's place
    // in the scene.
    RefPtr<BoxStrip> keep(strip);
    const Vec2 p = at(2);
    strip->removeFromParent();
    tap(p.x, p.y);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(screen->touches, 1);
}

// Along the strip a cell takes the item's size but at least 100; across it, the size of the area,
// 640 x 130. A horizontal 50 x 50 item gives 100 x 130, and a vertical 300 x 150 item gives 640 x
// 150.
struct CellSizeCase {
    int direction;
    Size icon;
    Size cell;
};

class ListCellSize : public GameTest, public ::testing::WithParamInterface<CellSizeCase> {};

TEST_P(ListCellSize, CellsAreTheIconsSizeAlongTheStripButAtLeast100) {
    const CellSizeCase& c = GetParam();
    // The scale of 2 must not show up in the cell sizes, which are in the area's own units.
    HandMadeList* list = HandMadeList::create(2);
    list->addIconView(iconsOfSize({c.icon, Size(10, 10)}), c.direction);
    engine::TableView* t = list->getTableView();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(list->tableCellSizeForIndex(t, 0), c.cell);
    // The list holds two items, so -1 and 2 lie just outside it and get an empty size instead of
    // reading past the list.
    EXPECT_EQ(list->tableCellSizeForIndex(t, -1), Size(0, 0));
    EXPECT_EQ(list->tableCellSizeForIndex(t, 2), Size(0, 0));
    ASSERT_NE(t->cellAtIndex(0), nullptr);
    EXPECT_EQ(t->cellAtIndex(0)->getContentSize(), c.cell);
    // For a cell of 100 x 130 the item's centre is at (50, 65).
    EXPECT_EQ(list->getIcons()[0]->getPosition(), Vec2(c.cell.width / 2, c.cell.height / 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListCellSize,
                         ::testing::Values(CellSizeCase{2, Size(50, 50), Size(100, 130)},
                                           CellSizeCase{2, Size(150, 300), Size(150, 130)},
                                           CellSizeCase{1, Size(50, 50), Size(640, 100)},
                                           CellSizeCase{1, Size(300, 150), Size(640, 150)}),
                         [](const ::testing::TestParamInfo<CellSizeCase>& info) {
                             const CellSizeCase& c = info.param;
                             return std::string(c.direction == LIST_DIRECTION_HORIZONTAL
                                                    ? "Horizontal"
                                                    : "Vertical") +
                                    "Icon" + testsupport::caseNumber(c.icon.width) + "x" +
                                    testsupport::caseNumber(c.icon.height);
                         });

TEST_F(GameTest, WithoutAStripAreaTheListBuildsNoTableAndTakesNoTouch) {
    VexoListView* list = VexoListView::create();
    scene->addChild(list);
    list->addIconView(iconsOfSize({Size(70, 40)}), LIST_DIRECTION_HORIZONTAL);
    EXPECT_EQ(list->getTableView(), nullptr);
    // The items are kept even though there is no table. The size reported is then the item's own
    // 70 x 40, without the minimum of 100.
    EXPECT_EQ(list->numberOfCellsInTableView(nullptr), 1);
    EXPECT_EQ(list->tableCellSizeForIndex(nullptr, 0), Size(70, 40));
    // Starting the slide with no table to move must simply do nothing.
    list->onRunEndSlideStart();
    CountingView* screen = CountingView::create();
    // The negative order puts the screen beneath the list although it is added later, so the touch
    // arrives only if the list lets it pass.
    scene->addChild(screen, -1);
    tap(540, 960);
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(GameTest, AnIconIsItsPictureCentredInAnItemAThirdLarger) {
    useGameAssets();
    installTextures();
    VexoListIconView* icon = VexoListIconView::create();
    icon->addFile("dount/BZ/hzxuanze/hezixuanze_4.png");
    engine::Node* picture = icon->getChildByName("icon");
    ASSERT_NE(picture, nullptr);
    const Size size = picture->getContentSize();
    ASSERT_GT(size.width, 0);
    EXPECT_EQ(icon->getFileName(), "dount/BZ/hzxuanze/hezixuanze_4.png");
    // The factor is 1.28, which turns a picture 100 wide into an item 128 wide, the cell width
    // seen in the box strip.
    EXPECT_FLOAT_EQ(icon->getContentSize().width, size.width * 1.28f);
    EXPECT_FLOAT_EQ(icon->getContentSize().height, size.height * 1.28f);
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getPosition(),
              Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
    // A second picture goes into the first and leaves the item's size alone.
    icon->addFile("dount/BZ/caidaixuanze/caidai_4.png");
    EXPECT_EQ(icon->getFileName(), "dount/BZ/caidaixuanze/caidai_4.png");
    EXPECT_EQ(icon->getChildrenCount(), 1u);
    // The new picture becomes a child of the first one, so the item itself still has one child,
    // and the name reported is that of the latest file.
    EXPECT_EQ(picture->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, size.width * 1.28f);
    icon->onClickEffect(true);
    EXPECT_EQ(picture->getColor(), VexoListIconView::kSelectedColor);
    icon->onClickEffect(false);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
}

}  // namespace
