/*
 * Checks how a composing screen draws the chosen box and ribbon into named nodes, and how a picked
 * icon flies there first. The choice travels through the game data: a test stores a box or ribbon
 * number, then calls addHeZi or addCaiDai, which read it from there. With a null item the pictures
 * are in place when the call returns; with an item, a copy of its picture crosses the effect layer
 * and the pictures appear on landing. A ribbon also depends on the stored box number, which
 * decides the shape that is visible, so tests of the shape set the box first.
 */
#include <string>
#include <vector>

#include "game/frame/VexoScreenManager.h"
#include "tests/game/pack/SaveFaceFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

std::string n(int v) {
    return std::to_string(v);
}

// The box parts of a packaging table, each 100 × 80 except the bow; the table is moved and
// scaled so that world positions differ from local ones.
class SaveFaceBoxTest : public SaveFaceTest {
  protected:
    // The base set-up must run first, because it creates the view and the UI node that the parts
    // are added to.
    void SetUp() override {
        SaveFaceTest::SetUp();
        // With this offset and scale the box body at local (300, 400) lies at 20 + 300 * 2 = 620
        // and 30 + 400 * 2 = 830 in the world, the target that the sparkle and flight tests
        // expect.
        ui->setPosition(20, 30);
        ui->setScale(2);
        hezi = addPart(ui, "hezi", 100, 80, 300, 400);
        kai = addPart(ui, "kai", 100, 80);
        guan = addPart(ui, "guan", 100, 80);
        qian = addPart(ui, "qian", 100, 80);
        // The index is one less than the number in the name: caidai[2] is the node "caidai3".
        for (int i = 1; i <= 3; ++i)
            caidai[i - 1] = addPart(ui, "caidai" + n(i), 100, 80);
        hudiejie = addPart(ui, "hudiejie", 40, 30, 200, 500);
    }
    // Draws at once, without sparkles or a flight: the first argument turns the sparkles off and
    // the null item leaves nothing to fly.
    void drawBox(int box) {
        data()->setDressHeZi(box);
        view->addHeZi(false, nullptr, Vec2(0, 0));
    }
    // Leaves the stored box number alone, so the visible shape follows whatever box the test set
    // before.
    void drawRibbon(int ribbon) {
        data()->setDressCaiDai(ribbon);
        view->addCaiDai(false, nullptr, Vec2(0, 0));
    }
    // Joins the names of all visible shapes, so one comparison also proves that the others are
    // hidden: two visible shapes would give "caidai1caidai2", none an empty text.
    std::string shownShape() const {
        std::string shown;
        for (Node* shape : caidai)
            shown += shape->isVisible() ? shape->getName() : "";
        return shown;
    }

    // Plain pointers: the parts are held by the tree under the UI node, so a test that drops the
    // screen must keep its own reference to a part it reads later.
    Node* hezi = nullptr;
    Node* kai = nullptr;
    Node* guan = nullptr;
    Node* qian = nullptr;
    Node* caidai[3] = {};
    Node* hudiejie = nullptr;
};

TEST_F(SaveFaceBoxTest, EveryBoxDrawsItsFourPartsWithOnlyTheClosedLidPadded) {
    for (int b = 1; b <= 12; ++b) {
        drawBox(b);
        // Box 5 needs "gaizi_05.png" beside "hezi_5.png"; from 10 on the padded and plain numbers
        // are the same.
        const std::string lid = b < 10 ? "0" + n(b) : n(b);
        EXPECT_EQ(pictures(hezi), only("dount/BZ/hezi/hezi_" + n(b) + ".png"));
        EXPECT_EQ(pictures(kai), only("dount/BZ/kaigai/kaigai_" + n(b) + ".png"));
        EXPECT_EQ(pictures(guan), only("dount/BZ/hezi/gaizi_" + lid + ".png"));
        EXPECT_EQ(pictures(qian), only("dount/BZ/hezi/heqian_" + n(b) + ".png"));
        // (50, 40) is the middle of a 100 × 80 part, so the picture is centred in its node.
        for (Node* part : {hezi, kai, guan, qian})
            EXPECT_EQ(part->getChildren()[0]->getPosition(), Vec2(50, 40)) << part->getName();
    }
}

TEST_F(SaveFaceBoxTest, NoBoxEmptiesEveryPartOfADrawnBox) {
    for (int none : {0, -3}) {
        // Drawn again in each round, so that both zero and the negative number have pictures to
        // clear.
        drawBox(5);
        drawBox(none);
        for (Node* part : {hezi, kai, guan, qian})
            EXPECT_TRUE(part->getChildren().empty()) << part->getName() << " " << none;
    }
}

TEST_F(SaveFaceBoxTest, EveryRibbonDrawsItsThreeShapesAndItsBow) {
    data()->setDressHeZi(8);
    for (int r = 1; r <= 12; ++r) {
        drawRibbon(r);
        // All three shapes receive their picture, not just the one that fits the box; fitting is a
        // matter of visibility alone.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(pictures(caidai[i - 1]), only("dount/BZ/hezi" + n(i) + "caidai/he" + n(i) +
                                                    "caidai_" + n(r) + ".png"));
            EXPECT_EQ(caidai[i - 1]->getChildren()[0]->getPosition(), Vec2(50, 40));
        }
        EXPECT_EQ(pictures(hudiejie), only("dount/BZ/hudiejie/hudiejie_" + n(r) + ".png"));
        EXPECT_EQ(hudiejie->getChildren()[0]->getPosition(), Vec2(20, 15));
    }
}

struct ShapeCase {
    int box;
    const char* shown;
};

TEST_F(SaveFaceBoxTest, OnlyTheRibbonShapeThatFitsTheBoxIsShown) {
    // Box 0: a ribbon chosen before any box.
    const ShapeCase cases[] = {{1, "caidai3"},  {2, "caidai3"},  {3, "caidai3"}, {4, "caidai2"},
                               {5, "caidai2"},  {6, "caidai2"},  {7, "caidai1"}, {9, "caidai1"},
                               {10, "caidai1"}, {12, "caidai1"}, {0, "caidai1"}};
    // The cases share one screen, so each must also hide what the one before it showed: going from
    // box 3 to box 4 hides "caidai3" and shows "caidai2".
    for (const ShapeCase& c : cases) {
        data()->setDressHeZi(c.box);
        // Varies the ribbon while staying within 1 to 12: box 4 takes ribbon 5, boxes 12 and 0
        // take ribbon 1.
        drawRibbon(c.box % 12 + 1);
        EXPECT_EQ(shownShape(), c.shown) << "box " << c.box;
    }
}

TEST_F(SaveFaceBoxTest, NoRibbonEmptiesTheRibbonAndKeepsTheShapesAsTheyWere) {
    data()->setDressHeZi(2);
    // A real ribbon first makes "caidai3" the visible shape for box 2; ribbon 0 then removes the
    // pictures but must leave that visibility untouched.
    drawRibbon(4);
    drawRibbon(0);
    for (Node* part : {caidai[0], caidai[1], caidai[2], hudiejie})
        EXPECT_TRUE(part->getChildren().empty()) << part->getName();
    EXPECT_EQ(shownShape(), "caidai3");
}

TEST_F(SaveFaceBoxTest, ASecondChoiceReplacesTheFirstInFull) {
    drawBox(3);
    drawRibbon(2);
    drawBox(11);
    drawRibbon(9);
    // The whole child list is compared, so a picture left over from the first choice would fail
    // here. The third shape is checked although box 11 hides it.
    EXPECT_EQ(pictures(hezi), only("dount/BZ/hezi/hezi_11.png"));
    EXPECT_EQ(pictures(guan), only("dount/BZ/hezi/gaizi_11.png"));
    EXPECT_EQ(pictures(caidai[2]), only("dount/BZ/hezi3caidai/he3caidai_9.png"));
    EXPECT_EQ(pictures(hudiejie), only("dount/BZ/hudiejie/hudiejie_9.png"));
    EXPECT_EQ(shownShape(), "caidai1");
}

TEST_F(SaveFaceBoxTest, SparklesPlayOnTheBoxBodyAndOnTheBowOnlyWhenAsked) {
    data()->setDressHeZi(4);
    data()->setDressCaiDai(4);
    view->addHeZi(false, nullptr, Vec2(0, 0));
    view->addCaiDai(false, nullptr, Vec2(0, 0));
    EXPECT_EQ(particles(), 0);
    EXPECT_EQ(played("dress.mp3"), 0);

    view->addHeZi(true, nullptr, Vec2(0, 0));
    ASSERT_EQ(particles(), 1);
    // The newest burst is the last child of the layer, and its position is the world position of
    // the part.
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildren().back()->getPosition(),
              Vec2(20 + 300 * 2, 30 + 400 * 2));
    view->addCaiDai(true, nullptr, Vec2(0, 0));
    ASSERT_EQ(particles(), 2);
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildren().back()->getPosition(),
              Vec2(20 + 200 * 2, 30 + 500 * 2));
    EXPECT_EQ(played("dress.mp3"), 2);
}

TEST_F(SaveFaceBoxTest, AChosenBoxFliesInSpinningAndTheBoxIsDrawnWhereItLands) {
    const std::string icon = "dount/BZ/hzxuanze/hezixuanze_6.png";
    engine::Sprite* item = engine::Sprite::create(icon);
    data()->setDressHeZi(6);
    view->addHeZi(true, item, Vec2(100, 200));

    // One child means the flying copy alone: the sparkles asked for wait until it lands.
    ASSERT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 1u);
    auto* flying =
        dynamic_cast<engine::Sprite*>(VexoEffectLayer::getInstance()->getChildren()[0].get());
    ASSERT_NE(flying, nullptr);
    // Keeps the copy alive after the layer lets go of it, since its parent is read once it has
    // landed.
    engine::RefPtr<engine::Sprite> watch(flying);
    EXPECT_EQ(flying->getTexture(), item->getTexture());
    EXPECT_EQ(flying->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(flying->getScale(),
                    VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    EXPECT_TRUE(hezi->getChildren().empty()) << "drawn only when it lands";

    // A half-turn takes 0.15 s and the flight has four, 0.6 s in all. After 0.075 s the copy has
    // turned 90 degrees and moved 0.075 / 0.6 = 1/8 of the way, to about (165, 279).
    advance(0.075);  // half of the first half-turn, an eighth of the way
    EXPECT_NEAR(flying->getRotation(), 90, 15);
    EXPECT_NEAR(flying->getPosition().x, 100 + (620 - 100) / 8.0f, 15);
    EXPECT_NEAR(flying->getPosition().y, 200 + (830 - 200) / 8.0f, 15);
    // 0.225 s in total is one and a half half-turns, about 270 degrees.
    advance(0.15);  // into the second half-turn of the first turn
    EXPECT_GT(flying->getRotation(), 180);
    EXPECT_TRUE(hezi->getChildren().empty());

    advance(0.4);
    EXPECT_EQ(flying->getParent(), nullptr) << "the flying copy goes when it lands";
    EXPECT_EQ(pictures(hezi), only("dount/BZ/hezi/hezi_6.png"));
    EXPECT_EQ(pictures(guan), only("dount/BZ/hezi/gaizi_06.png"));
    EXPECT_EQ(particles(), 1);
    EXPECT_EQ(played("dress.mp3"), 1);
}

TEST_F(SaveFaceBoxTest, AChosenRibbonFliesToTheBowAndTheRibbonIsDrawnWhereItLands) {
    engine::Node* item = Node::create();  // a strip item whose picture is a child sprite
    engine::Sprite* picture = engine::Sprite::create("dount/BZ/caidaixuanze/caidai_3.png");
    item->addChild(picture);
    data()->setDressHeZi(5);
    data()->setDressCaiDai(3);
    view->addCaiDai(true, item, Vec2(700, 100));

    ASSERT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 1u);
    auto* flying =
        dynamic_cast<engine::Sprite*>(VexoEffectLayer::getInstance()->getChildren()[0].get());
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getTexture(), picture->getTexture());
    engine::RefPtr<engine::Sprite> watch(flying);
    // At 0.55 of 0.6 s the copy is 11/12 of the way from (700, 100) to the bow at (420, 1030),
    // about (443, 953), which the tolerances allow for. The next 0.1 s carries it past the
    // landing.
    advance(0.55);
    EXPECT_NEAR(flying->getPosition().x, 420, 45);
    EXPECT_NEAR(flying->getPosition().y, 1030, 90);
    EXPECT_TRUE(hudiejie->getChildren().empty());
    advance(0.1);
    EXPECT_EQ(flying->getParent(), nullptr);
    EXPECT_EQ(pictures(hudiejie), only("dount/BZ/hudiejie/hudiejie_3.png"));
    EXPECT_EQ(shownShape(), "caidai2");
    EXPECT_EQ(played("dress.mp3"), 1);
}

TEST_F(SaveFaceBoxTest, AFlightLandsSafelyAfterItsScreenLeftTheStage) {
    data()->setDressHeZi(2);
    view->addHeZi(true, engine::Sprite::create("dount/BZ/hzxuanze/hezixuanze_2.png"), Vec2(0, 0));
    // Must be taken before the screen is dropped, which may free its nodes; the flight lives in
    // the effect layer and still draws into this node when it ends.
    engine::RefPtr<Node> keep(hezi);
    dropScreen();
    advance(1);
    EXPECT_EQ(pictures(keep.get()), only("dount/BZ/hezi/hezi_2.png"));
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 1u) << "only the sparkles";
}

TEST_F(SaveFaceBoxTest, AChosenBoxOrRibbonSpinsTwoFullTurnsClockwiseOnItsFlight) {
    for (int kind = 0; kind < 2; ++kind) {
        data()->setDressHeZi(4);
        data()->setDressCaiDai(2);
        engine::Sprite* item = engine::Sprite::create("dount/BZ/hzxuanze/hezixuanze_4.png");
        if (kind == 0)
            view->addHeZi(false, item, Vec2(100, 200));
        else
            view->addCaiDai(false, item, Vec2(100, 200));
        engine::RefPtr<Node> flying(VexoEffectLayer::getInstance()->getChildren().back());
        // The turning, frame by frame, each step taken the short way round.
        float turned = 0, last = flying->getRotation();
        for (int f = 0; f < 36 && flying->getParent(); ++f) {
            frame();
            // Rotation may wrap within a turn: from 350 to 10 degrees the raw step is -340, which
            // becomes +20. A reset from 360 to 0 counts as no turning, so the sum can reach 720.
            float step = flying->getRotation() - last;
            while (step > 180)
                step -= 360;
            while (step <= -180)
                step += 360;
            turned += step;
            last = flying->getRotation();
        }
        EXPECT_NEAR(turned, 720, 1) << (kind == 0 ? "box" : "ribbon");
        EXPECT_EQ(flying->getRotation(), 0);
        advance(0.1);
        EXPECT_EQ(flying->getParent(), nullptr);
    }
}

// A first choice reads nothing in the frame it lands: the chosen box's or ribbon's pictures were
// decoded ahead while its icon flew (the box's four parts, the ribbon's three shapes and bow).
TEST_F(SaveFaceBoxTest, AChosenBoxOrRibbonIsDecodedAheadDuringItsFlight) {
    const struct {
        const char* what;
        bool box;
        std::vector<std::string> pictures;
    } cases[] = {
        {"box 11",
         true,
         {"dount/BZ/hezi/hezi_11.png", "dount/BZ/kaigai/kaigai_11.png",
          "dount/BZ/hezi/gaizi_11.png", "dount/BZ/hezi/heqian_11.png"}},
        {"ribbon 7",
         false,
         {"dount/BZ/hezi1caidai/he1caidai_7.png", "dount/BZ/hezi2caidai/he2caidai_7.png",
          "dount/BZ/hezi3caidai/he3caidai_7.png", "dount/BZ/hudiejie/hudiejie_7.png"}},
    };
    // The sparkles' picture is the same for every burst: read once before.
    VexoEffectLayer::getInstance()->addParticle("sanhua1.plist", hezi);
    ASSERT_EQ(particles(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data()->setDressHeZi(11);
        data()->setDressCaiDai(7);
        // The order of the list matters below: entry 0 is the box body and entry 3 the bow.
        EXPECT_EQ(c.box ? SaveFaceView::boxPictures(11) : SaveFaceView::ribbonPictures(7),
                  c.pictures);
        engine::Sprite* item = engine::Sprite::create("dount/BZ/hzxuanze/hezixuanze_4.png");
        // The counters are running totals, so each case compares the difference from its own
        // start.
        const uint64_t decodedAhead = textures.prefetchDecodeCount();
        if (c.box)
            view->addHeZi(true, item, Vec2(100, 200));
        else
            view->addCaiDai(true, item, Vec2(100, 200));
        // Waits for the decoding ahead to finish, so that the count does not depend on timing.
        textures.waitForPrefetch();
        EXPECT_EQ(textures.prefetchDecodeCount() - decodedAhead, c.pictures.size());
        // Read after the icon was created and the flight begun, so that what those steps read is
        // not counted against the flight.
        const uint64_t decoded = textures.decodeCount();
        advance(SaveFaceView::kListIconFlightSeconds + 0.1);
        Node* drawn = c.box ? hezi : hudiejie;
        EXPECT_EQ(pictures(drawn), only(c.pictures[c.box ? 0 : 3])) << "landed";
        EXPECT_EQ(textures.decodeCount(), decoded) << "nothing read in the frames of the flight";
    }
    EXPECT_TRUE(SaveFaceView::boxPictures(0).empty());
    EXPECT_TRUE(SaveFaceView::ribbonPictures(0).empty());
}

}  // namespace
