// The promotion pop-ups: short names, the add-more slots' round hit area, the more-games
// buttons' shared picture, and the guess-you-like pop-up pausing the screen below.
#include <set>
#include <string>

#include "engine/action/MoveBy.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PromoSlot.h"
#include "tests/game/support/FrontTest.h"
#include "tests/game/support/TestWebServer.h"

namespace {

// Builds the promotion pop-ups on a started game, moves the simulated time on with advance() or
// frame(), and reads the outcome from the node tree and from the calls the host recorded. The link
// between a slot on screen and its app is the slot's node name: PromoSlot::findByName looks it up
// in the AppManager lists, and the app_link found there must match the call a tap causes. Tests
// fill those lists before they create a view. The name-cutting cases stand apart: they call one
// static function and need no game.
struct Cut {
    // Becomes the last part of the test's name, so googletest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    std::string text;
    std::string shown;
};

class ShortName : public ::testing::TestWithParam<Cut> {};

// The limit counts bytes, not characters: a 19-byte name ending in "20" loses its 0, while six
// Chinese characters already fill the 18.
TEST_P(ShortName, IsAtMost18BytesAndNeverSplitsACharacter) {
    EXPECT_EQ(PromoSlot::shortName(GetParam().text), GetParam().shown);
}

// "Cupcake Carousel " is 17 bytes, so one more ASCII character fits and a two-byte one does not.
// The "t" right after \xA9 is no hex digit and so ends the escape; a letter from a to f there
// would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Names, ShortName,
    ::testing::Values(Cut{"Short", "Pie Pilot", "Pie Pilot"},
                      Cut{"Exactly18", "Cupcake Carousel 2", "Cupcake Carousel 2"},
                      Cut{"Twenty", "Cupcake Carousel 20", "Cupcake Carousel 2"},
                      // "é" takes bytes 18 and 19: it is left out whole.
                      Cut{"TwoByteAcrossTheCut", "Cupcake Carousel \xC3\xA9t\xC3\xA9",
                          "Cupcake Carousel "},
                      // Six three-byte characters are 18 bytes; the seventh goes.
                      Cut{"ThreeByte",
                          "\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94"
                          "\x9C\xE7\x94\x9C\xE7\x94\x9C",
                          "\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94"
                          "\x9C"}),
    [](const ::testing::TestParamInfo<Cut>& info) { return info.param.name; });

class PromoPopUpsTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
    // Copies the children as plain pointers in child order. The holder keeps owning them, so the
    // result is good only while they stay attached, but the vector itself does not change when the
    // holder's list does.
    static std::vector<engine::Node*> children(engine::Node* holder) {
        std::vector<engine::Node*> out;
        for (const auto& child : holder->getChildren())
            out.push_back(child.get());
        return out;
    }
    // Returns hidden slots too, because kuang_root keeps its slots when there are too few apps to
    // fill them.
    static std::vector<engine::Node*> guessSlots(CaiNiXiHuanView* view) {
        return children(view->getUINode()->getChildByName("bg")->getChildByName("kuang_root"));
    }
    // The order matters to callers: the front slot shows an app of the new list, the others show
    // apps of the hot list.
    static std::vector<engine::Node*> addMoreSlots(AddMoreView* view) {
        return children(view->getUINode()->getChildByName("root"));
    }
    // Gives every app of `list` a name of 20 bytes: longer than a label shows.
    static void longNames(std::vector<APP_TYPE>* list, const std::string& stem) {
        // With a three-letter stem and an index below 10 this makes 3 + 16 + 1 = 20 bytes. The cut
        // to 18 drops the space and the digit, so all names of one list look alike on their labels
        // and only the full name tells the apps apart.
        for (size_t i = 0; i < list->size(); ++i)
            (*list)[i].app_name = stem + " Deluxe Edition " + std::to_string(i);
    }
};

TEST_F(PromoPopUpsTest, AddMoreSlotsAreHitWithin75UnitsAndTheirInstallButtonsBeyond) {
    fillLists(0, 2, 4);
    AddMoreView* view = AddMoreView::create();
    scene->addChild(view);
    view->setPosition(400, 400);
    // The icons come in over time, so the count is read only after a second has passed.
    view->play_anim();
    advance(1);
    ASSERT_EQ(view->getIconCount(), 3);
    engine::Node* root = view->getUINode()->getChildByName("root");
    engine::Node* slot = root->getChildByTag(1);
    const engine::Vec2 centre = slot->getPosition();
    // Slot positions are in root's coordinates, while the hit tests and tap() take window points.
    auto world = [root](const engine::Vec2& p) { return root->convertToWorldSpace(p); };
    // The last argument is the circle's diameter: 150 gives a radius of 75, so 74.9 units to the
    // left of the centre is still a hit.
    EXPECT_TRUE(view->getIsClickNodeCircle(slot, world(centre + engine::Vec2(-74.9f, 0)), 150));
    // Just beyond the circle, at the slot's lower left.
    const engine::Vec2 outside = world(centre + engine::Vec2(-75.1f, -8));
    // The distance is the square root of 75.1² + 8², about 75.5, so the point misses the circle by
    // half a unit.
    EXPECT_FALSE(view->getIsClickNodeCircle(slot, outside, 150));
    // The same point lies on the slot's install button, which opens the slot's app.
    engine::Node* button = view->getUINode()->getChildByName("anzhuang_root")->getChildByTag(1);
    ASSERT_TRUE(view->getIsClickNode(button, outside));
    tap(outside.x, outside.y);
    ASSERT_EQ(appCalls().size(), 1u);
    EXPECT_NE(appCalls().front().find("com.example.app2"), std::string::npos);  // new list
    // Hidden, nothing is hit.
    view->setVisible(false);
    // The centre would be a hit on a shown slot. Only the view is hidden, not the slot, so the
    // test has to take the slot's ancestors into account.
    EXPECT_FALSE(view->getIsClickNodeCircle(slot, world(centre), 150));
}

TEST_F(PromoPopUpsTest, TheMoreGamesButtonsShareOnePictureCycle) {
    // The button bar carries its own button since start-up; the home screen adds the other.
    auto* bar = dynamic_cast<MoreGamesBtnView*>(VexoButtonLayer::getInstance()->getMoreGamesView());
    ASSERT_NE(bar, nullptr);
    MoreGamesView* home = MoreGamesView::create();
    scene->addChild(home);
    auto picture = [](MoreGamesView* v) {
        // The picture is the child with tag 0 of the "moregames" node.
        auto* icon = dynamic_cast<engine::Sprite*>(
            v->getUINode()->getChildByName("moregames")->getChildByTag(0));
        return icon->getTextureName();
    };
    EXPECT_EQ(picture(home), "moregames/1.png");
    std::vector<int> numbers;
    for (int tick = 0; tick < 5; ++tick) {
        // One tick moves both buttons, and each takes the next number of the shared cycle, so the
        // number grows by two per tick.
        advance(0.75);
        numbers.push_back(MoreGamesView::getPictureNumber());
        // Which button moves first is left open: the set only has to hold two different pictures,
        // one of them the latest number.
        std::set<std::string> shown = {picture(home), picture(bar)};
        // Both buttons moved on this tick: the two last numbers of the shared cycle.
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown.count("moregames/" + std::to_string(numbers.back()) + ".png"));
    }
    // From 1 in steps of two, wrapping after 7: 3, 5, 7, then 1 and 2 on the fourth tick, then 4.
    EXPECT_EQ(numbers, (std::vector<int>{3, 5, 7, 2, 4}));
    EXPECT_EQ(bar->getUINode()->getChildByName("addMoreView"), nullptr);
    EXPECT_NE(home->getUINode()->getChildByName("moregames")->getChildByName("addMoreView"),
              nullptr);
}

TEST_F(PromoPopUpsTest, ClosingTheGuessYouLikePopUpResumesTheScreenWhereItStopped) {
    fillLists(0, 2, 2);
    engine::Node* screen = engine::Node::create();
    engine::Node* part = engine::Node::create();
    screen->addChild(part);
    VexoMainLayer::getInstance()->addUINode(screen);
    // Moves 10 units a second. The action runs on a child of the screen, so the pause has to reach
    // below the screen's own node.
    part->runAction(engine::MoveBy::create(10, engine::Vec2(100, 0)));
    advance(1);
    const float stopped = part->getPositionX();
    // The reference keeps the pop-up alive after it leaves its layer, so getParent() can still be
    // asked once it has closed.
    engine::RefPtr<CaiNiXiHuanView> popUp(CaiNiXiHuanView::create());
    VexoUiLayer::getInstance()->addChild(popUp.get());
    advance(2);
    // Two seconds with the pop-up open would have added 20 units had the action kept running.
    EXPECT_FLOAT_EQ(part->getPositionX(), stopped);
    // A hot list of two fills two of the slots.
    int shown = 0;
    for (const auto& slot :
         popUp->getUINode()->getChildByName("bg")->getChildByName("kuang_root")->getChildren())
        shown += slot->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    tapNode(popUp->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    // Half a second for the pop-up to close and one frame more for it to be taken off its layer.
    advance(0.5 + 1.0 / 60);
    EXPECT_EQ(popUp->getParent(), nullptr);
    advance(1);
    // One second of motion since the pop-up went is 10 units. Had the screen resumed at the tap,
    // the part would be about 15 further on; the 0.5 allows for three frames at 10 units a second.
    EXPECT_NEAR(part->getPositionX(), stopped + 10, 0.5);
}

TEST_F(PromoPopUpsTest, ALongNameShowsCutYetItsSlotStillOpensTheApp) {
    fillLists(0, 2, 3);
    AppManager* apps = AppManager::getInstance();
    longNames(&apps->xinList, "Pie");
    longNames(&apps->huoBaoList, "Bun");
    // Guards the test's own premise: a name of 18 bytes or fewer would not be cut, and the checks
    // below would prove nothing.
    ASSERT_EQ(apps->huoBaoList[0].app_name.size(), 20u);

    engine::RefPtr<CaiNiXiHuanView> guess(CaiNiXiHuanView::create());
    VexoUiLayer::getInstance()->addChild(guess.get());
    advance(1);
    engine::Node* slot = guessSlots(guess.get()).front();
    const APP_TYPE* app = PromoSlot::findByName(apps->huoBaoList, slot->getName());
    ASSERT_NE(app, nullptr) << slot->getName();
    auto* label = dynamic_cast<engine::TextLabel*>(slot->getChildByName("name"));
    ASSERT_NE(label, nullptr);
    // The names are plain ASCII, so cutting at byte 18 cannot split a character and substr gives
    // the expected text.
    EXPECT_EQ(label->getString(), app->app_name.substr(0, 18));
    tapNode(slot);
    EXPECT_EQ(appCalls(), (std::vector<std::string>{"onApp " + app->app_link}));
    // The pop-up must be gone and the call list empty before the second half, which taps other
    // slots and compares the whole list of calls.
    guess->removeFromParent();
    host.calls.clear();

    AddMoreView* more = AddMoreView::create();
    scene->addChild(more);
    more->setPosition(400, 400);
    more->play_anim();
    advance(1);
    // Checks each slot against the list it draws from, and clears the calls before each tap so
    // that exactly one call is expected.
    for (engine::Node* s : addMoreSlots(more)) {
        const std::vector<APP_TYPE>& list =
            s == addMoreSlots(more).front() ? apps->xinList : apps->huoBaoList;
        const APP_TYPE* shown = PromoSlot::findByName(list, s->getName());
        ASSERT_NE(shown, nullptr) << s->getName();
        host.calls.clear();
        const engine::Vec2 at = s->getParent()->convertToWorldSpace(s->getPosition());
        tap(at.x, at.y);
        EXPECT_EQ(appCalls(), (std::vector<std::string>{"onApp " + shown->app_link}));
    }
}

TEST_F(PromoPopUpsTest, MoreOnTheGuessYouLikePopUpOpensTheAppWallAboveIt) {
    fillLists(0, 2, 2);
    engine::RefPtr<CaiNiXiHuanView> guess(CaiNiXiHuanView::create());
    VexoUiLayer::getInstance()->addChild(guess.get());
    advance(1);
    tapNode(guess->getUINode()->getChildByName("bg")->getChildByName("btn_more"));
    // The wall hangs on the scene itself, while the pop-up stays a child of the UI layer.
    EXPECT_NE(dynamic_cast<AppView*>(scene->getChildByName("app_view")), nullptr);
    // Gives a closing pop-up time to move or go, so that the two checks below would notice it.
    advance(1);
    EXPECT_EQ(guess->getParent(), VexoUiLayer::getInstance()) << "the pop-up stays below";
    EXPECT_FLOAT_EQ(guess->getPositionX(), 0);
}

TEST_F(PromoPopUpsTest, TheFirstAddMoreIconIsADrawOfTheNewListWhosePictureIsAskedForThere) {
    TestWebServer server;
    engine::RefPtr<engine::Image> image(engine::Image::create(24, 24));
    std::vector<uint8_t> png;
    // One picture encoded in memory serves for all the icons, so the test needs no image file.
    image->encodePng(&png);
    fillLists(0, 3, 4);
    AppManager* apps = AppManager::getInstance();
    for (APP_TYPE& app : apps->xinList) {
        // Without a picture in memory the view has to fetch it from app_image. Only the new list
        // is changed, as the first slot draws from it.
        app.picture = nullptr;
        const std::string path = "/icon/" + std::to_string(app.app_id) + ".png";
        app.app_image = server.baseUrl() + path;
        server.set(path, {200, std::string(png.begin(), png.end()), "image/png"});
    }
    // Seeded once, before the loop: seeding for each view would repeat the same draw and leave a
    // single name in the set.
    std::srand(11);  // the same draws on every run
    std::set<std::string> firsts;
    for (int view = 0; view < 6; ++view) {
        AddMoreView* more = AddMoreView::create();
        scene->addChild(more);
        engine::Node* first = addMoreSlots(more).front();
        // The first icon needs a download, so the wait is for all three icons, with a limit of 10,
        // and not for a fixed time.
        ASSERT_TRUE(runUntil([&] { return more->getIconCount() == 3; }, 10)) << "view " << view;
        ASSERT_NE(PromoSlot::findByName(apps->xinList, first->getName()), nullptr)
            << first->getName() << " is no new app";
        // Stores a copy of the name, which outlives the slot when the view is removed on the next
        // line.
        firsts.insert(first->getName());
        more->removeFromParent();
    }
    EXPECT_GE(firsts.size(), 2u) << "the first icon is drawn, not always the same";
}

TEST_F(PromoPopUpsTest, AddMoreIconsSitJustInsideTheirSlotsAndWiggleInTurn) {
    fillLists(0, 2, 4);
    AddMoreView* more = AddMoreView::create();  // all three placed at once: pictures are there
    scene->addChild(more);
    const std::vector<engine::Node*> slots = addMoreSlots(more);
    ASSERT_EQ(slots.size(), 3u);
    for (engine::Node* slot : slots) {
        engine::Sprite* icon = nullptr;
        for (const auto& child : slot->getChildren()) {
            // The icon has no name to look for here; it is told from the slot's other children by
            // its z-order of -1.
            if (child->getLocalZOrder() == -1)
                icon = dynamic_cast<engine::Sprite*>(child.get());
        }
        ASSERT_NE(icon, nullptr);
        // A 16-pixel picture scaled by width / 17 fills 16/17 of the slot: in a slot 170 wide the
        // scale is 10 and the icon 160 wide.
        EXPECT_FLOAT_EQ(icon->getScaleX(), slot->getContentSize().width / 17) << "16 + 1";
        EXPECT_FLOAT_EQ(icon->getScaleY(), slot->getContentSize().height / 17);
        EXPECT_EQ(slot->getChildByName("app_loading"), nullptr) << "its spinner is gone";
    }
    // Slot i starts i seconds in, turns to 10 and -10 degrees, rests as many seconds as there
    // are slots, and again.
    double started[3] = {-1, -1, -1};
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    // Six seconds at 60 frames each. The last slot starts after two, which leaves it four to reach
    // both ends of its turn.
    for (int f = 1; f <= 60 * 6; ++f) {
        frame();
        for (size_t i = 0; i < 3; ++i) {
            const float r = slots[i]->getRotation();
            // Records the first frame with any turn. The -1 marks a slot that has not started, so
            // its later passes through 0 do not reset the time.
            if (started[i] < 0 && r != 0)
                started[i] = f / 60.0;
            low[i] = std::min(low[i], r);
            high[i] = std::max(high[i], r);
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        // A start may show up to three frames, 0.05 s, early or late, far less than the second
        // between two slots.
        EXPECT_NEAR(started[i], static_cast<double>(i), 3.0 / 60) << "slot " << i;
        // Angles are sampled once a frame, so some frame has to land exactly on each end of the
        // turn.
        EXPECT_FLOAT_EQ(low[i], -10) << "slot " << i;
        EXPECT_FLOAT_EQ(high[i], 10) << "slot " << i;
    }
}

}  // namespace
