// The rating prompt: when it comes, how it ends for good, and that it holds every touch.
#include "game/screens/PingFenManager.h"

#include "engine/settings/SettingsStore.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/screens/PingFenView.h"
#include "game/screens/SeleteView.h"
#include "game/state/VexoData.h"
#include "tests/game/support/FrontTest.h"

namespace {

// Drives the rating prompt through the entries to the model selection that trigger it. Two
// conditions must both hold for a prompt: three entries since the last one, and 120 seconds gone
// by. Accepting sets "has_pingfen" in the settings, after which no prompt comes. Most tests go
// through enter(), which makes one entry, reports whether the prompt came and presses a button to
// clear it for the next entry; the touch test changes screens for real and leaves the prompt up.
class PingFenManagerTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
    // Null when no prompt is up. The search is by type among the direct children of the UI layer.
    PingFenView* prompt() const {
        for (const auto& child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* view = dynamic_cast<PingFenView*>(child.get()))
                return view;
        }
        return nullptr;
    }
    // One entry of the model selection; true when it brought the prompt (which is then
    // dismissed with `button`, "quxiao" by default).
    bool enter(const char* button = "quxiao") {
        // Calls the check directly, without changing the screen, so a test can make many entries
        // cheaply.
        PingFenManager::getInstance()->check_add_pingfen();
        PingFenView* view = prompt();
        if (!view)
            return false;
        tapNode(view->getUINode()->getChildByName("bg")->getChildByName(button));
        // No time is advanced after the tap: the button has to take the prompt away at once, and
        // view must not be used from here on.
        EXPECT_EQ(prompt(), nullptr) << button << " leaves the prompt up";
        return true;
    }
};

struct Schedule {
    const char* name;
    // The wait is put between the fifth and sixth entries, but it counts from the prompt at the
    // third.
    double secondsAfterThirdEntry;  // before the sixth entry
    bool sixthShows;
};

class PingFenSchedule : public PingFenManagerTest,
                        public ::testing::WithParamInterface<Schedule> {};

// Entry six meets the count in both cases, so only the wait decides: 119 seconds is too short and
// 121 is enough.
TEST_P(PingFenSchedule, ThirdEntryShowsThePromptAndTheSixthOnlyAfter120Seconds) {
    EXPECT_FALSE(enter());
    EXPECT_FALSE(enter());
    EXPECT_TRUE(enter());
    EXPECT_FALSE(enter());
    EXPECT_FALSE(enter());
    advance(GetParam().secondsAfterThirdEntry);
    EXPECT_EQ(enter(), GetParam().sixthShows);
}

INSTANTIATE_TEST_SUITE_P(HoldOff, PingFenSchedule,
                         ::testing::Values(Schedule{"After119s", 119, false},
                                           Schedule{"After121s", 121, true}),
                         [](const ::testing::TestParamInfo<Schedule>& info) {
                             return info.param.name;
                         });

TEST_F(PingFenManagerTest, AfterAPromptTheNextNeedsThreeMoreEntriesOnceTheWaitIsOver) {
    EXPECT_FALSE(enter());
    EXPECT_FALSE(enter());
    ASSERT_TRUE(enter());
    // Placed before the fourth entry, unlike in the schedule test, so that time cannot be what
    // holds back entries four and five.
    advance(121);  // the hold-off is over: only the count keeps the prompt away now
    EXPECT_FALSE(enter()) << "4th entry";
    EXPECT_FALSE(enter()) << "5th entry";
    EXPECT_TRUE(enter()) << "6th entry";
}

TEST_F(PingFenManagerTest, OnlyAcceptingOpensTheRatingPageDecliningAndClosingOnlyDismiss) {
    const struct {
        const char* button;
        // Accepting comes last because it ends the prompts for good; any case after it would wait
        // for a prompt in vain.
        bool rates;
    } cases[] = {{"close", false}, {"quxiao", false}, {"queren", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Gets past the hold-off left by the case before; the first case has none to wait for.
        advance(121);
        for (int entry = 0; entry < 2; ++entry)
            ASSERT_FALSE(enter());
        // Compared as a difference, since the host's calls add up over the three cases.
        const size_t calls = host.calls.size();
        ASSERT_TRUE(enter(c.button));  // the prompt is gone after the button
        EXPECT_EQ(host.calls.size(), calls + (c.rates ? 1 : 0));
        if (c.rates) {
            EXPECT_EQ(host.calls.back(), "onCommon");
        }
        // The default of false makes a key that was never written count as not rated.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getBoolForKey("has_pingfen", false),
                  c.rates);
    }
}

TEST_F(PingFenManagerTest, AcceptingOpensTheRatingPageAndEndsThePromptsForGood) {
    enter();
    enter();
    ASSERT_TRUE(enter("queren"));
    EXPECT_EQ(host.calls.back(), "onCommon");
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("has_pingfen", false));
    // Each round satisfies both the wait and the count, so nine entries without a prompt can only
    // come from the stored flag.
    for (int round = 0; round < 3; ++round) {
        advance(121);
        for (int entry = 0; entry < 3; ++entry)
            EXPECT_FALSE(enter()) << "round " << round << " entry " << entry;
    }
}

TEST_F(PingFenManagerTest, ATouchOutsideThePromptIsSwallowedAndLeavesItOpen) {
    for (int entry = 0; entry < 3; ++entry)
        VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    PingFenView* view = prompt();
    ASSERT_NE(view, nullptr);
    advance(2);  // the model selection's foreground is shown
    auto* select = dynamic_cast<SeleteView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(select, nullptr);
    engine::Node* model = select->getUINode()->getChildByName("model");
    engine::Node* panel = view->getUINode()->getChildByName("bg");
    const engine::Rect card = model->getBoundingBox();
    // A point of the first model card outside the prompt's panel.
    const engine::Vec2 at =
        model->getParent()->convertToWorldSpace(engine::Vec2(card.origin.x + 10, card.getMidY()));
    // A bounding box is in its parent's coordinates, so the window point is converted there first.
    // The check makes sure that the tap lands on the card and not on the panel.
    ASSERT_FALSE(panel->getBoundingBox().containsPoint(panel->getParent()->convertToNodeSpace(at)));
    tap(at.x, at.y);
    // Still the first model and still the same prompt: the tap neither reached the card below nor
    // closed what lies above it.
    EXPECT_EQ(VexoData::getInstance()->getSelectModel(), 0);
    EXPECT_EQ(prompt(), view);
}

}  // namespace
