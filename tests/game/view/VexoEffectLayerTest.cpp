// The effect layer: the home screen's twinkling stars and the particles placed on it.
#include "game/view/VexoEffectLayer.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

using engine::Vec2;

class VexoEffectLayerTest : public GameTest {
  protected:
    // The layer is a shared instance, so it is fetched for each test and hung under that test's
    // scene. Stars and particles become its children, which is where the tests look for them.
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
        layer = VexoEffectLayer::getInstance();
        scene->addChild(layer);
    }
    VexoEffectLayer* layer = nullptr;
};

// One star as it lived: when it came and went, how large it grew and when, how far it turned.
struct StarLife {
    // Holding a reference keeps a star alive after the layer drops it. Its parent can then still
    // be asked for, and its address, the key in the map, cannot be taken by a later star.
    engine::RefPtr<engine::Node> star;
    // Times are in seconds since the first frame, and -1 means it has not happened yet.
    double born = 0, gone = -1, grown = -1;
    float scale = 0, turned = 0;
    Vec2 at;
};

TEST_F(VexoEffectLayerTest, StarsComeFiveEveryTenthOfASecondAndEachLivesOneSecondAndATenth) {
    // A star's size is measured against this scale, worked out for the 680 × 1024 design.
    const float big = VexoScreenManager::getInstance()->getScreenBigScale(680, 1024);
    std::map<engine::Node*, StarLife> stars;
    std::srand(7);  // the same fifty stars on every run
    layer->setIsScreenStar(true);
    for (int f = 1; f <= 60 * 3; ++f) {
        // Bursts come every sixth frame, so the tenth falls at about frame 60 and the eleventh
        // would fall at about 66. Stopping at 63 stays clear of both, which fixes the total at 10
        // × 5 = 50. The remaining frames let the last stars finish their lives.
        if (f == 63)  // just after the tenth burst
            layer->setIsScreenStar(false);
        frame();
        const double now = f / 60.0;
        for (const auto& child : layer->getChildren()) {
            if (!stars.count(child.get()))
                stars[child.get()] = StarLife{child, now, -1, -1, 0, 0, child->getPosition()};
        }
        for (auto& [node, life] : stars) {
            if (life.gone >= 0)
                continue;
            // Losing its parent is how a star's end is noticed, at the first frame that finds it
            // detached.
            if (!node->getParent()) {
                life.gone = now;
                continue;
            }
            // Only a real increase moves the time forward, so grown ends as the last frame in
            // which the star was still getting larger. The small margin ignores float noise.
            if (node->getScaleX() > life.scale + 1e-6f) {
                life.scale = node->getScaleX();
                life.grown = now;
            }
            life.turned = std::max(life.turned, node->getRotation());
        }
    }
    ASSERT_EQ(stars.size(), 50u);
    std::set<int> sizes;
    bool upperHalf = false;
    for (const auto& [node, life] : stars) {
        EXPECT_EQ(std::string(node->getClassName()), "Sprite");
        // Births and ends are seen only once a frame, so a span can be off by about a frame; one
        // and a half frames are allowed.
        EXPECT_NEAR(life.gone - life.born, 1.1, 1.5 / 60) << "born at " << life.born;
        // A plain growth to a tenth of the big scale times 0 to 9, over 0.3 s.
        const float tenths = life.scale * 10 / big;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3);
        EXPECT_LE(tenths, 9.001f);
        sizes.insert(static_cast<int>(std::round(tenths)));
        // A star that drew size 0 never grows, so its grown time stays at -1 and there is no
        // growth to measure.
        if (life.scale > 0) {
            EXPECT_NEAR(life.grown - life.born, 0.3, 1.5 / 60);
            EXPECT_FLOAT_EQ(life.turned, 20);
        }
        EXPECT_GE(life.at.x, 0);
        EXPECT_LT(life.at.x, 1080);
        EXPECT_GE(life.at.y, 0);
        EXPECT_LT(life.at.y, 1920);
        // The window is 1080 wide and 1920 high. A star above 1080 shows that heights are not
        // drawn from the range of the width.
        upperHalf = upperHalf || life.at.y > 1080;
    }
    EXPECT_TRUE(upperHalf) << "stars reach the whole height of the window";
    EXPECT_GE(sizes.size(), 6u);
    EXPECT_TRUE(sizes.count(9)) << "the largest stars are nine tenths of the big scale";
}

TEST_F(VexoEffectLayerTest, ParticlesStandWhereTheirNodeIsAtTheSmallScale) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    engine::Node* target = engine::Node::create();
    target->setPosition(30, 40);
    parent->addChild(target);
    scene->addChild(parent);
    layer->addParticle("xiaoxing.plist", target);
    layer->addParticle("xiaoxing.plist", Vec2(7, 9));
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    // The first place is the target's position seen from the scene: 100 + 2 × 30 = 160 and 200 + 2
    // × 40 = 280. The second point is used as given.
    const Vec2 where[] = {Vec2(160, 280), Vec2(7, 9)};
    for (size_t i = 0; i < 2; ++i) {
        engine::Node* particle = layer->getChildren()[i].get();
        EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(particle), nullptr);
        EXPECT_EQ(particle->getPosition(), where[i]);
        EXPECT_FLOAT_EQ(particle->getScale(), small);
    }
}

}  // namespace
