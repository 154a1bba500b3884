/*
 * Checks how the screen manager fits a design size to the window and how it reads scale and
 * visibility through a node's ancestors. Window sizes are set on the director, and the nodes are
 * hung under the test's scene.
 */
#include "game/frame/VexoScreenManager.h"

#include "tests/game/GameTest.h"

namespace {

class VexoScreenManagerTest : public GameTest {};

// `small` is the lesser and `big` the greater of width / 680 and height / 1024; `fullX` and
// `fullY` are those two ratios themselves.
struct ScaleCase {
    float width, height, small, big, fullX, fullY;
};

TEST_F(VexoScreenManagerTest, ScalesAgainstTheDesign) {
    const ScaleCase cases[] = {
        {1080, 1920, 1.5882353f, 1.875f, 1.5882353f, 1.875f},
        {1536, 2048, 2.0f, 2.2588236f, 2.2588236f, 2.0f},
        {680, 1024, 1, 1, 1, 1},
    };
    // Fetched once for all sizes, so the scales must follow the window and not be kept from the
    // first call.
    VexoScreenManager* m = VexoScreenManager::getInstance();
    for (const ScaleCase& c : cases) {
        director->setWinSize(engine::Size(c.width, c.height));
        EXPECT_FLOAT_EQ(m->getScreenSmallScale(680, 1024), c.small) << c.width;
        EXPECT_FLOAT_EQ(m->getScreenBigScale(680, 1024), c.big) << c.width;
        EXPECT_FLOAT_EQ(m->getScreenSmallScale680_1024(), c.small) << c.width;
        EXPECT_FLOAT_EQ(m->getScreenBigScale680_1024(), c.big) << c.width;
        EXPECT_FLOAT_EQ(m->getScreenFullScaleX680_1024(), c.fullX) << c.width;
        EXPECT_FLOAT_EQ(m->getScreenFullScaleY680_1024(), c.fullY) << c.width;
    }
}

TEST_F(VexoScreenManagerTest, NodeScaleMultipliesEveryAncestor) {
    engine::Node* outer = engine::Node::create();
    outer->setScale(2, 3);
    engine::Node* inner = engine::Node::create();
    inner->setScale(0.5f, 4);
    outer->addChild(inner);
    scene->addChild(outer);
    // The node's own scale counts as well: 2 * 0.5 = 1 across and 3 * 4 = 12 up.
    EXPECT_FLOAT_EQ(VexoScreenManager::getInstance()->getScreenNodeScaleX(inner), 1);
    EXPECT_FLOAT_EQ(VexoScreenManager::getInstance()->getScreenNodeScaleY(inner), 12);
}

TEST_F(VexoScreenManagerTest, NodeVisibilityLooksAtAncestorsOnly) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    VexoScreenManager* m = VexoScreenManager::getInstance();
    child->setVisible(false);
    EXPECT_TRUE(m->getScreenNodeVisible(child));
    child->setVisible(true);
    parent->setVisible(false);
    EXPECT_FALSE(m->getScreenNodeVisible(child));
    // A node without a parent has no ancestor to hide it.
    EXPECT_TRUE(m->getScreenNodeVisible(engine::Node::create()));
}

}  // namespace
