/*
 * Checks the painters that turn a donut's numbers into pictures: the ring itself and its glaze,
 * drizzle and decoration layers. Choices are written to the game data, a painter is called with
 * the donut node, and the texture names are read back from the ring or from the children of its
 * layers. The made donut and the ordered one have separate fields and painters, so most tests run
 * through a Source for each. Both are always given different choices there, which exposes a
 * painter that reads the other donut's fields.
 */
#include <string>

#include "tests/game/pack/SaveFaceFixture.h"

namespace {

using engine::Node;
using engine::Sprite;

// One way of choosing a donut: the player's made donut or the customer's order, each with its
// own fields and painters.
struct Source {
    const char* name;
    void (*shape)(int);
    void (*dough)(int);
    void (*glaze)(int);
    void (*drizzle)(int);
    void (*decoration)(int);
    // Each painter takes the donut node, not the layer; the layer painters look up their own child
    // by name.
    void (*paintRing)(SaveFaceView*, Node*);
    void (*paintGlaze)(SaveFaceView*, Node*);
    void (*paintDrizzle)(SaveFaceView*, Node*);
    void (*paintDecoration)(SaveFaceView*, Node*);
};

// A free function, because the lambdas below capture nothing and so cannot use the fixture's
// data().
VexoData* game() {
    return VexoData::getInstance();
}

// Filled by position, so the entries must keep the order of the fields in Source. Several
// neighbours have the same type, and swapping them would compile and test the wrong painter.
const Source kMade = {
    "made",
    [](int v) { game()->setTianQuanYangShi(v); },
    [](int v) { game()->setTianQuanYanSe(v); },
    [](int v) { game()->setTianQuanJiang(v); },
    [](int v) { game()->setTianQuanCaiLiao1(v); },
    [](int v) { game()->setTianQuanCaiLiao2(v); },
    [](SaveFaceView* s, Node* n) { s->addTianTianQuan(n); },
    [](SaveFaceView* s, Node* n) { s->addJiangZhi(n); },
    [](SaveFaceView* s, Node* n) { s->addCaiLiao1(n); },
    [](SaveFaceView* s, Node* n) { s->addCaiLiao2(n); },
};
const Source kOrder = {
    "order",
    [](int v) { game()->setXuQiuTianQuanYangShi(v); },
    [](int v) { game()->setXuQiuTianQuanYanSe(v); },
    [](int v) { game()->setXuQiuTianQuanJiang(v); },
    [](int v) { game()->setXuQiuTianQuanCaiLiao1(v); },
    [](int v) { game()->setXuQiuTianQuanCaiLiao2(v); },
    [](SaveFaceView* s, Node* n) { s->addXuQiuTianTianQuan(n); },
    [](SaveFaceView* s, Node* n) { s->addXuQiuJiangZhi(n); },
    [](SaveFaceView* s, Node* n) { s->addXuQiuCaiLiao1(n); },
    [](SaveFaceView* s, Node* n) { s->addXuQiuCaiLiao2(n); },
};

class SaveFacePaintTest : public SaveFaceTest {
  protected:
    void SetUp() override {
        SaveFaceTest::SetUp();
        ring = addDonut(ui, "tiantianquan");
    }
    // Chooses a donut through `source` and a different one through the other source, so that a
    // painter reading the wrong fields shows.
    void choose(const Source& source, int s, int c, int g, int d, int k) {
        source.shape(s);
        source.dough(c);
        source.glaze(g);
        source.drizzle(d);
        source.decoration(k);
        // Compares addresses, so callers must pass kMade or kOrder itself. A copy of kMade would
        // count as the order, and the lines below would overwrite the choice just made.
        const Source& other = &source == &kMade ? kOrder : kMade;
        // Each remainder steps to the next valid number and wraps at the end: shape 4 becomes 1
        // and dough 2 becomes 1. A glaze or drizzle of 0 becomes 1, so reading the wrong donut
        // draws a picture where none is expected.
        other.shape(s % 4 + 1);
        other.dough(c % 2 + 1);
        other.glaze(g % 8 + 1);
        other.drizzle(d % 6 + 1);
        // Decorations run from 7 to 12, so 7 to 11 move up by one, while 12 and anything outside
        // the range become 7.
        other.decoration(k >= 7 && k < 12 ? k + 1 : 7);
    }
    Node* layer(const char* name) const { return ring->getChildByName(name); }

    Sprite* ring = nullptr;
};

TEST_F(SaveFacePaintTest, TheRingIsTheDonutsOwnPictureForEveryShapeAndDoughColour) {
    for (const Source* source : {&kMade, &kOrder}) {
        for (int s = 1; s <= 4; ++s) {
            for (int c = 1; c <= 2; ++c) {
                choose(*source, s, c, 0, 0, 0);
                source->paintRing(view, ring);
                const std::string expected = "dount/JQ/ZScaozuo/" + std::to_string(s) +
                                             "/3/tianquan_" + std::to_string(c) + ".png";
                EXPECT_EQ(ring->getTextureName(), expected) << source->name;
                // A matching name is not enough, since a sprite can carry the name of a picture
                // that could not be loaded; the texture must exist too.
                EXPECT_NE(ring->getTexture(), nullptr) << expected;
                // The ring's picture is set on the donut node itself, so its three layer nodes
                // must survive.
                EXPECT_EQ(ring->getChildrenCount(), 3u) << "the layers stay as they are";
            }
        }
    }
}

TEST_F(SaveFacePaintTest, EveryGlazeOfEveryShapeIsCentredInTheGlazeLayer) {
    for (const Source* source : {&kMade, &kOrder}) {
        for (int s = 1; s <= 4; ++s) {
            for (int g = 1; g <= 8; ++g) {
                choose(*source, s, 1, g, 0, 0);
                source->paintGlaze(view, ring);
                EXPECT_EQ(pictures(layer("jiang")), only("dount/JQ/ZScaozuo/" + std::to_string(s) +
                                                         "/2/jiang_" + std::to_string(g) + ".png"))
                    << source->name;
                // The middle of a 120 × 90 layer is (60, 45); the picture is placed in the layer's
                // own coordinates.
                EXPECT_EQ(layer("jiang")->getChildren()[0]->getPosition(), engine::Vec2(60, 45));
            }
        }
    }
    // The glaze painter ran many times on this ring, yet the other two layers must still be
    // untouched.
    EXPECT_TRUE(layer("cailiao1")->getChildren().empty());
    EXPECT_TRUE(layer("cailiao2")->getChildren().empty());
}

TEST_F(SaveFacePaintTest, EveryDrizzleOfEveryShapeIsCentredInTheDrizzleLayer) {
    for (const Source* source : {&kMade, &kOrder}) {
        for (int s = 1; s <= 4; ++s) {
            for (int d = 1; d <= 6; ++d) {
                // Dough 2 is used here and 1 in the glaze test; the expected paths contain no
                // dough number, only the shape and the layer's own choice.
                choose(*source, s, 2, 0, d, 0);
                source->paintDrizzle(view, ring);
                EXPECT_EQ(pictures(layer("cailiao1")),
                          only("dount/JQ/ZScaozuo/" + std::to_string(s) + "/1/tiaojiang_" +
                               std::to_string(d) + ".png"))
                    << source->name;
                EXPECT_EQ(layer("cailiao1")->getChildren()[0]->getPosition(), engine::Vec2(60, 45));
            }
        }
    }
    EXPECT_TRUE(layer("jiang")->getChildren().empty());
}

TEST_F(SaveFacePaintTest, DecorationsSevenToTwelveUsePicturesOneToSixWhateverTheShape) {
    for (const Source* source : {&kMade, &kOrder}) {
        for (int s = 1; s <= 4; ++s) {
            for (int k = 7; k <= 12; ++k) {
                choose(*source, s, 1, 0, 0, k);
                source->paintDecoration(view, ring);
                // The number in the file name is the choice less 6, so 7 uses picture 1 and 12
                // uses picture 6. The path has no shape folder, unlike those of the glaze and
                // drizzle.
                EXPECT_EQ(pictures(layer("cailiao2")), only("dount/JQ/ZScaozuo/zhuangshicailiao_" +
                                                            std::to_string(k - 6) + ".png"))
                    << source->name << " shape " << s;
                EXPECT_EQ(layer("cailiao2")->getChildren()[0]->getPosition(), engine::Vec2(60, 45));
            }
        }
    }
}

struct LayerCase {
    const char* layer;
    int drawn;  // a choice that draws, painted first
};

TEST_F(SaveFacePaintTest, AChoiceOfZeroOrLessEmptiesALayerThatWasPainted) {
    // The drawn values must be valid for their own layer; decorations start at 7, hence 9 for
    // cailiao2.
    const LayerCase cases[] = {{"jiang", 3}, {"cailiao1", 2}, {"cailiao2", 9}};
    for (const Source* source : {&kMade, &kOrder}) {
        for (const LayerCase& c : cases) {
            for (int none : {0, -1}) {
                const std::string name = c.layer;
                // Gives the value to the named layer and 0 to the other two, then runs all three
                // painters, so one lambda serves each case.
                auto paint = [&](int value) {
                    choose(*source, 2, 1, name == "jiang" ? value : 0,
                           name == "cailiao1" ? value : 0, name == "cailiao2" ? value : 0);
                    source->paintGlaze(view, ring);
                    source->paintDrizzle(view, ring);
                    source->paintDecoration(view, ring);
                };
                paint(c.drawn);
                // Makes sure the layer really was painted; otherwise the check for emptiness below
                // would pass without testing anything.
                ASSERT_EQ(layer(c.layer)->getChildrenCount(), 1u) << c.layer;
                paint(none);
                EXPECT_TRUE(layer(c.layer)->getChildren().empty())
                    << source->name << " " << c.layer << " " << none;
            }
        }
    }
}

TEST_F(SaveFacePaintTest, PaintingAgainReplacesTheOldLayerInFull) {
    // A plain node that no painter added. It must go as well, so the painter has to clear all
    // children of the layer and not just its own last picture.
    Node* stray = Node::create();
    layer("jiang")->addChild(stray);  // something left from an earlier screen
    data()->setTianQuanYangShi(3);
    data()->setTianQuanJiang(2);
    view->addJiangZhi(ring);
    data()->setTianQuanJiang(7);
    view->addJiangZhi(ring);
    EXPECT_EQ(pictures(layer("jiang")), only("dount/JQ/ZScaozuo/3/2/jiang_7.png"));
}

TEST_F(SaveFacePaintTest, ADonutWithoutLayersOrNoDonutIsLeftAlone) {
    // Has none of the named layers, so each layer painter must find nothing to fill and add
    // nothing to the donut itself.
    Sprite* bare = Sprite::create();
    data()->setTianQuanJiang(1);
    data()->setTianQuanCaiLiao1(1);
    data()->setTianQuanCaiLiao2(7);
    view->addJiangZhi(bare);
    view->addCaiLiao1(bare);
    view->addCaiLiao2(bare);
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    // A null donut must be ignored; here the test passes simply by getting through these calls.
    view->addTianTianQuan(nullptr);
    view->addJiangZhi(nullptr);
    view->addXuQiuCaiLiao2(nullptr);
    // A layer holder that is no sprite keeps its layers painted but gets no ring picture.
    Node* plain = Node::create();
    Node* glaze = Node::create();
    glaze->setName("jiang");
    plain->addChild(glaze);
    view->addTianTianQuan(plain);
    view->addJiangZhi(plain);
    // No shape is chosen in this test, so the expected path also shows that the shape starts at 1.
    EXPECT_EQ(pictures(glaze), only("dount/JQ/ZScaozuo/1/2/jiang_1.png"));
}

}  // namespace
