// The achievement widgets: title, board, celebration, lock badge, hint bubble and sparkles.
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "engine/widget/LoadingBar.h"
#include "game/achievement/AchievementLockView.h"
#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementOpenView.h"
#include "game/achievement/AchievementPaoPaoView.h"
#include "game/achievement/AchievementTitleView.h"
#include "game/achievement/AchievementView.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

using engine::Node;

class AchievementViewsTest : public GameTest {
  protected:
    // GameTest::SetUp() has already installed the textures once, but they are looked up through
    // the asset search paths, so they are installed again after useGameAssets(). The recording
    // audio engine must be current before a test triggers a sound it wants to count.
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        engine::StudioLoader::clearCache();
        engine::registerStudioMediaTypes();
        installTextures();
        engine::AudioEngine::setCurrent(&audio);
        scene->addChild(VexoEffectLayer::getInstance(), 10);
    }
    // The studio cache is cleared both before and after a test, so what one test loads is not
    // carried into the next.
    void TearDown() override {
        GameTest::TearDown();
        engine::StudioLoader::clearCache();
    }

    AchievementManager* manager() { return AchievementManager::getInstance(); }
    VexoEffectLayer* effects() { return VexoEffectLayer::getInstance(); }

    // Looks at direct children of the effect layer and keeps their order. The pointers are
    // borrowed: after advance() may have removed a view, call this again rather than using an old
    // result.
    template <typename T>
    std::vector<T*> onEffectLayer() {
        std::vector<T*> out;
        for (const auto& c : effects()->getChildren()) {
            if (auto* v = dynamic_cast<T*>(c.get()))
                out.push_back(v);
        }
        return out;
    }
    AchievementView* boardOn(Node* parent) {
        for (const auto& c : parent->getChildren()) {
            if (auto* v = dynamic_cast<AchievementView*>(c.get()))
                return v;
        }
        return nullptr;
    }
    // The bounding box is in the parent's coordinates, so its middle is converted through the
    // parent, not through the node itself. A null node fails the test but ends just this helper;
    // the calling test runs on.
    void tapNode(Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 at =
            node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        tap(at.x, at.y);
    }
    // A bare ingredient node of the machine screen: 100 × 100, anchored at its corner.
    Node* ingredient(const std::string& type, int tag, float x = 300, float y = 400) {
        Node* node = Node::create();
        node->setName(type);
        node->setTag(tag);
        node->setContentSize(engine::Size(100, 100));
        node->setAnchorPoint(engine::Vec2(0, 0));
        node->setPosition(x, y);
        scene->addChild(node);
        return node;
    }
    static int lockBadges(Node* node) {
        int n = 0;
        for (const auto& c : node->getChildren())
            n += dynamic_cast<AchievementLockView*>(c.get()) != nullptr;
        return n;
    }
    // Comparing the result with a one-element list proves two things at once: the wanted child is
    // visible, and its siblings of the same name are hidden.
    static std::vector<int> visibleTags(Node* parent, const std::string& name) {
        std::vector<int> tags;
        for (const auto& c : parent->getChildren()) {
            if (c->getName() == name && c->isVisible())
                tags.push_back(c->getTag());
        }
        return tags;
    }
    // rfind with position 0 is a prefix test. The space after the file name keeps a longer name
    // that starts the same way from being counted.
    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const std::string& call : audio.calls())
            n += call.rfind("playEffect " + file + " ", 0) == 0;
        return n;
    }

    engine::RecordingAudioEngine audio;
};

// A listener on the screen below everything the achievements put up: counts the touches that
// reach it.
struct ScreenProbe {
    // Lower fixed priorities are asked first, and a touch that is claimed and swallowed goes no
    // further, so the number passed here decides what the probe can see. The callback holds this
    // probe's address, so the probe must stay in place while touches are dispatched.
    explicit ScreenProbe(int priority) {
        listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener.get(), priority);
    }
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
    int began = 0;
};

struct NumbersCase {
    int points;
    const char* num;
    float percent;
    int start;  // badge number of "start", 0 when hidden
    int end;
};

// The label shows points beyond those already spent, over the cost of the next rung. With 100
// points 90 are spent, which leaves 10 of 60, or 16.67 percent, between badges 2 and 3. With 1139
// it is 1139 - 990 = 149 of 150.
const NumbersCase kNumbers[] = {
    {0, "0/40", 0, 0, 1},
    {39, "39/40", 97.5f, 0, 1},
    {40, "0/50", 0, 1, 2},
    {100, "10/60", 100.0f / 6, 2, 3},
    {1139, "149/150", 149.0f / 1.5f, 11, 12},
    // Everything reached: the last achievement shown as completed.
    {1140, "150/150", 100, 11, 12},
    {5000, "150/150", 100, 11, 12},
};

// The title and the board use the same four node names, so one function checks both. The texture
// of "start" matters only while it is visible. A failed ASSERT here returns to the calling test,
// which then continues.
void expectNumbers(Node* ui, const NumbersCase& c) {
    auto* num = dynamic_cast<engine::LabelBMFont*>(VexoBaseView::findNode(ui, "num"));
    auto* bar = dynamic_cast<engine::LoadingBar*>(VexoBaseView::findNode(ui, "progress"));
    auto* start = dynamic_cast<engine::Sprite*>(VexoBaseView::findNode(ui, "start"));
    auto* end = dynamic_cast<engine::Sprite*>(VexoBaseView::findNode(ui, "end"));
    // The casts give null for a missing node as well as for one of the wrong type, so this one
    // check covers both before the pointers are used.
    ASSERT_TRUE(num && bar && start && end);
    EXPECT_EQ(num->getString(), c.num) << c.points;
    EXPECT_NEAR(bar->getPercent(), c.percent, 0.01) << c.points;
    EXPECT_EQ(start->isVisible(), c.start > 0) << c.points;
    if (c.start > 0) {
        EXPECT_EQ(start->getTextureName(), "dount/JB/chengjiu_" + std::to_string(c.start) + ".png")
            << c.points;
    }
    EXPECT_EQ(end->getTextureName(), "dount/JB/chengjiu_" + std::to_string(c.end) + ".png")
        << c.points;
}

TEST_F(AchievementViewsTest, TheTitleShowsTheProgressTowardsTheNextAchievement) {
    for (const NumbersCase& c : kNumbers) {
        manager()->setAchievementNum(c.points);
        // A new title for each case shows that the numbers are right from creation; refreshing an
        // existing title is tested separately.
        AchievementTitleView* title = AchievementTitleView::create();
        expectNumbers(title->getUINode(), c);
    }
}

TEST_F(AchievementViewsTest, TheBoardShowsTheSameNumbers) {
    for (const NumbersCase& c : kNumbers) {
        manager()->setAchievementNum(c.points);
        AchievementView* board = AchievementView::create();
        expectNumbers(board->getUINode(), c);
    }
}

// The manager knows the title only while it is on stage: creating it is not enough, and removing
// it clears the pointer again. In between, added points must reach the existing widget, first 39 +
// 1 = 40, then 40 + 1100 = 1140. The final 5 points show that counting still works with no title
// to update.
TEST_F(AchievementViewsTest, TheTitleOnStageIsTheManagersAndFollowsNewPoints) {
    manager()->setAchievementNum(39);
    AchievementTitleView* title = AchievementTitleView::create();
    EXPECT_EQ(manager()->getAchievementTitleView(), nullptr);
    scene->addChild(title);
    EXPECT_EQ(manager()->getAchievementTitleView(), title);

    manager()->addAchievementNum(1);  // 40: the first achievement
    expectNumbers(title->getUINode(), {40, "0/50", 0, 1, 2});
    manager()->addAchievementNum(1100);
    expectNumbers(title->getUINode(), {1140, "150/150", 100, 11, 12});

    title->removeFromParent();
    EXPECT_EQ(manager()->getAchievementTitleView(), nullptr);
    manager()->addAchievementNum(5);  // nothing on stage to refresh
    EXPECT_EQ(manager()->getAchievementNum(), 1145);
}

TEST_F(AchievementViewsTest, ATapOnTheTitleOpensTheBoardWhichHidesTheEffectLayerUntilClosed) {
    AchievementTitleView* title = AchievementTitleView::create();
    scene->addChild(title);
    tapNode(VexoBaseView::findNode(title->getUINode(), "bg"));
    AchievementView* board = boardOn(title);
    ASSERT_NE(board, nullptr);
    // The effect layer is hidden as a whole while the board is open, so bubbles and sparkles
    // cannot show over it.
    EXPECT_FALSE(effects()->isVisible());

    tap(5, 5);  // outside every button: taken by the board, the title opens no second one
    advance(0.6);
    EXPECT_EQ(title->getChildrenCount(), 2u);  // its studio node and the one board
    tapNode(board->getUINode()->getChildByName("close"));
    // Closing has two stages: the flag is set by the tap itself, while the board's removal and the
    // return of the effect layer are checked 0.6 seconds later.
    EXPECT_TRUE(board->getIsClose());
    advance(0.6);
    EXPECT_EQ(boardOn(title), nullptr);
    EXPECT_TRUE(effects()->isVisible());
}

struct BoardCase {
    int points, reached;
};

// An icon's tag is its achievement number, so tags up to the reached count must have the reached
// colour: at 40 points that is tag 1 alone. 9999 points must look the same as 1140, since there is
// no thirteenth rung.
TEST_F(AchievementViewsTest, TheBoardColoursTheReachedAchievements) {
    for (const BoardCase& c : {BoardCase{39, 0}, BoardCase{40, 1}, BoardCase{600, 8},
                               BoardCase{1140, 12}, BoardCase{9999, 12}}) {
        manager()->setAchievementNum(c.points);
        AchievementView* board = AchievementView::create();
        Node* ladder = board->getUINode()->getChildByName("chengjiu");
        ASSERT_NE(ladder, nullptr);
        int icons = 0;
        for (const auto& icon : ladder->getChildren()) {
            ++icons;
            const bool reached = icon->getTag() <= c.reached;
            EXPECT_EQ(icon->getColor(),
                      reached ? AchievementView::kReachedColor : AchievementView::kLockedColor)
                << c.points << " icon " << icon->getTag();
        }
        // Without this count the loop above would also pass on an empty or incomplete ladder.
        EXPECT_EQ(icons, 12);
    }
}

TEST_F(AchievementViewsTest, TheBoardShowsTheFirstRewardThenTheOneOfTheTappedIcon) {
    AchievementTitleView* title = AchievementTitleView::create();
    scene->addChild(title);
    AchievementView* board = AchievementView::create();
    title->addSUINode(board, ADD_UI_WHOLE);
    Node* rewards = board->getUINode()->getChildByName("jiangli");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(visibleTags(rewards, "jiangli"), std::vector<int>{1});
    advance(0.6);
    // The order jumps forward and then back, so each tap must also hide the reward shown before
    // it, whichever side it lies on.
    for (int id : {5, 12, 2}) {
        Node* icon = board->getUINode()->getChildByName("chengjiu")->getChildByTag(id);
        tapNode(icon);
        EXPECT_EQ(visibleTags(rewards, "jiangli"), std::vector<int>{id});
    }
    // Tapping icons must neither close the board nor replace it.
    EXPECT_EQ(boardOn(title), board);
}

struct LockCase {
    int points;
    const char* type;
    int value;
    bool badged;
};

// A badge needs an ingredient that is on the ladder and whose rung is not yet reached. At 40
// points "xingzhuang" 3 has just opened while "jiang" 7 is still locked; at 1139 the last rung is
// one point short. "jiang" 2 gets no badge even at 0 points because no rung opens it.
TEST_F(AchievementViewsTest, OnlyLockedLadderIngredientsGetABadge) {
    const LockCase cases[] = {
        {39, "xingzhuang", 3, true}, {40, "xingzhuang", 3, false}, {40, "jiang", 7, true},
        {0, "jiang", 2, false},      {0, "xingzhuang", 1, false},  {1139, "cailiao2", 12, true},
    };
    for (const LockCase& c : cases) {
        manager()->setAchievementNum(c.points);
        Node* node = ingredient(c.type, c.value);
        manager()->addAchievementNodeLock(node);
        EXPECT_EQ(lockBadges(node), c.badged ? 1 : 0) << c.points << " " << c.type << c.value;
    }
    // Everything reached: nothing is locked any more.
    manager()->setAchievementNum(1140);
    for (const ACHIEVEMENT_TYPE& rung : manager()->getLadder()) {
        Node* node = ingredient(rung.type, rung.value);
        manager()->addAchievementNodeLock(node);
        EXPECT_EQ(lockBadges(node), 0) << rung.id;
    }
}

TEST_F(AchievementViewsTest, TheBadgeSitsOnTheCentreAndShowsThePadlock) {
    Node* node = ingredient("cailiao1", 5);
    manager()->addAchievementNodeLock(node);
    ASSERT_EQ(lockBadges(node), 1);
    auto* badge = dynamic_cast<AchievementLockView*>(node->getChildren().back().get());
    // Half of the node's 100 × 100 content size, in the node's own coordinates; where the node
    // stands on the screen plays no part.
    EXPECT_EQ(badge->getPosition(), engine::Vec2(50, 50));
    auto* lock = dynamic_cast<engine::Sprite*>(badge->getUINode());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getTextureName(), "lock_achievement.png");
    EXPECT_EQ(lock->getPosition(), engine::Vec2(0, 0));
}

TEST_F(AchievementViewsTest, ATapOnALockedNodeIsTakenAheadOfTheScreenAndShowsItsBubble) {
    // The two probes enclose the locked node's priority. The one at -3 sees the touch first and
    // passes it on, then the node claims it, so the one at -1 gets nothing.
    ScreenProbe before(-3), after(-1);
    before.listener->onTouchBegan = [&before](engine::Touch*, engine::Event*) {
        ++before.began;
        return false;  // asked first, lets the touch go on
    };
    Node* node = ingredient("jiang", 5);  // opened by achievement 3
    manager()->addAchievementNodeLock(node);
    // The node's corner is at (300, 400) and it is 100 wide and high, so this is its middle.
    tap(350, 450);
    EXPECT_EQ(before.began, 1);
    EXPECT_EQ(after.began, 0);
    auto bubbles = onEffectLayer<AchievementPaoPaoView>();
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->getAchievementId(), 3);
    EXPECT_EQ(visibleTags(bubbles[0]->getUINode(), "chengjiu"), std::vector<int>{3});
    EXPECT_EQ(bubbles[0]->getPosition(), engine::Vec2(350, 450));  // the node's centre

    tap(600, 800);  // beside the node: the screen gets it
    EXPECT_EQ(after.began, 1);
    EXPECT_EQ(onEffectLayer<AchievementPaoPaoView>().size(), 1u);
}

// Calls the click handler directly, without a touch, to follow the bubble through its life: scale
// 0 at the start, 1 after 0.5 seconds and 1.1 after 1 second. The checks at 1.9 and 2.1 seconds
// enclose its end.
TEST_F(AchievementViewsTest, TheBubbleGrowsThrobsShrinksAndGoesInTwoSeconds) {
    Node* node = ingredient("cailiao2", 10);
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With a centred anchor the node's position already is its middle, so doubling its scale must
    // not shift the bubble.
    node->setScale(2);
    manager()->onClickAchievementLockNode(node);
    auto bubbles = onEffectLayer<AchievementPaoPaoView>();
    ASSERT_EQ(bubbles.size(), 1u);
    AchievementPaoPaoView* bubble = bubbles[0];
    EXPECT_EQ(bubble->getAchievementId(), 11);
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(300, 400));  // centred anchor: no correction
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    advance(0.5);
    EXPECT_NEAR(bubble->getScale(), 1, 0.01);
    advance(0.5);
    EXPECT_NEAR(bubble->getScale(), 1.1, 0.01);
    advance(0.9);
    EXPECT_EQ(onEffectLayer<AchievementPaoPaoView>().size(), 1u);
    advance(0.2);
    EXPECT_TRUE(onEffectLayer<AchievementPaoPaoView>().empty());
}

TEST_F(AchievementViewsTest, AnIngredientOutsideTheLadderGetsNoBubble) {
    manager()->onClickAchievementLockNode(ingredient("jiang", 2));
    EXPECT_TRUE(onEffectLayer<AchievementPaoPaoView>().empty());
}

struct CelebrationCase {
    int before, added;
    int shown;  // id celebrated, 0 for none
};

// The celebration shows the highest rung reached, not one view for each rung passed: 30 + 70 = 100
// celebrates 2 alone. 1100 + 39 = 1139 stays below the last rung and shows nothing, and from 1140
// upwards there is no rung left to reach.
TEST_F(AchievementViewsTest, AnAdditionThatReachesARungIsCelebratedOnceWithTheNewestRung) {
    const CelebrationCase cases[] = {
        {0, 39, 0},    {39, 1, 1},     {30, 70, 2},  // 100: over rungs 1 and 2 at once
        {1100, 39, 0}, {1100, 40, 12}, {1000, 500, 12}, {1140, 100, 0},
    };
    for (const CelebrationCase& c : cases) {
        effects()->removeAllChildren();
        manager()->setAchievementNum(c.before);
        // Cleared after the points are set, so that a pending celebration can come only from the
        // addition below.
        manager()->setIsAchievementOpen(false);
        manager()->addAchievementNum(c.added);
        manager()->addAchievementOpenView();
        manager()->addAchievementOpenView();  // the second call finds nothing pending
        auto views = onEffectLayer<AchievementOpenView>();
        ASSERT_EQ(views.size(), c.shown ? 1u : 0u) << c.before << "+" << c.added;
        EXPECT_FALSE(manager()->getIsAchievementOpen());
        if (c.shown) {
            EXPECT_EQ(views[0]->getAchievementId(), c.shown);
            EXPECT_EQ(visibleTags(views[0]->getUINode(), "chengjiu"), std::vector<int>{c.shown});
        }
    }
}

// While the celebration is up, neither the probe nor the locked node may get a touch, so no bubble
// appears either. It is still there after 3.9 seconds and gone after 4.1, when the same tap
// reaches the probe.
TEST_F(AchievementViewsTest, TheCelebrationTakesEveryTouchForFourSecondsThenGoes) {
    ScreenProbe screen(-5);  // as high as the board
    Node* node = ingredient("xingzhuang", 4);
    manager()->addAchievementNodeLock(node);
    manager()->addAchievementNum(40);
    // Drops earlier calls, so the count below covers just the sound of the celebration.
    audio.clear();
    manager()->addAchievementOpenView();
    ASSERT_EQ(onEffectLayer<AchievementOpenView>().size(), 1u);
    EXPECT_EQ(effectsPlayed("hecai.mp3"), 1);

    advance(1);
    tap(350, 450);  // on the locked node
    tap(10, 10);
    EXPECT_EQ(screen.began, 0);
    EXPECT_TRUE(onEffectLayer<AchievementPaoPaoView>().empty());
    advance(2.9);
    EXPECT_EQ(onEffectLayer<AchievementOpenView>().size(), 1u);
    advance(0.2);
    EXPECT_TRUE(onEffectLayer<AchievementOpenView>().empty());
    tap(10, 10);
    EXPECT_EQ(screen.began, 1);
}

// 90 points reach rung 2, so the celebrated badge is the child with tag 2. It grows to 1.5 and
// returns to 1 within a second, and the light turns 180 degrees in that time. At 2.5 seconds the
// badge is in the middle of its third pulse and back at 1.5.
TEST_F(AchievementViewsTest, TheCelebratedBadgePulsesAndTheLightTurns) {
    manager()->addAchievementNum(90);
    manager()->addAchievementOpenView();
    auto views = onEffectLayer<AchievementOpenView>();
    ASSERT_EQ(views.size(), 1u);
    Node* ui = views[0]->getUINode();
    Node* badge = ui->getChildByTag(2);
    Node* light = ui->getChildByName("guang");
    ASSERT_TRUE(badge && light);
    advance(0.5);
    EXPECT_NEAR(badge->getScale(), 1.5, 0.01);
    EXPECT_NEAR(light->getRotation(), 90, 1);
    advance(0.5);
    EXPECT_NEAR(badge->getScale(), 1, 0.01);
    EXPECT_NEAR(light->getRotation(), 180, 1);
    advance(1.5);
    EXPECT_NEAR(badge->getScale(), 1.5, 0.02);  // still pulsing
}

struct SparkleCase {
    int points;
    bool pending;
    const char* type;
    int value;
    bool sparkles;
};

// Two conditions must hold together: a celebration is pending, and the ingredient belongs to the
// newest reached rung. At 90 points that is "jiang" 7; "xingzhuang" 3 was opened by the rung
// before, and "jiang" 5 is not open yet. At 0 points nothing has been opened, so even a pending
// flag gives no sparkles.
TEST_F(AchievementViewsTest, SparklesOnlyOnTheNewestOpenedIngredientWhileACelebrationIsPending) {
    const SparkleCase cases[] = {
        {90, true, "jiang", 7, true},       {90, true, "xingzhuang", 3, false},
        {90, false, "jiang", 7, false},     {90, true, "jiang", 5, false},
        {1140, true, "cailiao2", 12, true}, {0, true, "xingzhuang", 3, false},
    };
    // Asked from the screen manager rather than written as a number, so the expected scale follows
    // the window size set by the fixture.
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    for (const SparkleCase& c : cases) {
        effects()->removeAllChildren();
        manager()->setAchievementNum(c.points);
        manager()->setIsAchievementOpen(c.pending);
        manager()->addAchievementOpenAction(ingredient(c.type, c.value, 120, 240));
        auto sparkles = onEffectLayer<engine::ParticleSystem>();
        ASSERT_EQ(sparkles.size(), c.sparkles ? 1u : 0u) << c.points << " " << c.type << c.value;
        if (c.sparkles) {
            // The sparkle takes the node's position as it is, here the corner, unlike the bubble,
            // which is moved to the node's middle.
            EXPECT_EQ(sparkles[0]->getPosition(), engine::Vec2(120, 240));
            EXPECT_FLOAT_EQ(sparkles[0]->getScale(), 0.3f * small);
        }
    }
}

TEST_F(AchievementViewsTest, TheSparkleGoesAfterSevenSeconds) {
    // Starting from 0, this reaches the first rung and sets the pending flag, both of which the
    // sparkle needs. The checks at 6.9 and 7.1 seconds then enclose its end.
    manager()->addAchievementNum(40);
    manager()->addAchievementOpenAction(ingredient("xingzhuang", 3));
    ASSERT_EQ(onEffectLayer<engine::ParticleSystem>().size(), 1u);
    advance(6.9);
    EXPECT_EQ(onEffectLayer<engine::ParticleSystem>().size(), 1u);
    advance(0.2);
    EXPECT_TRUE(onEffectLayer<engine::ParticleSystem>().empty());
}

}  // namespace
