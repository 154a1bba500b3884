// The consent dialog, the policy service over the network and the policy viewer.
#include "engine/settings/SettingsStore.h"
#include "engine/widget/ScrollView.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/host/VexoSDKManager.h"
#include "game/privacy/YinSiView.h"
#include "game/privacy/YinSiZhengCeKuangView.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/promo/VexoWebService.h"
#include "game/view/VexoBaseView.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"
#include "tests/game/support/RecordingHost.h"
#include "tests/game/support/TestWebServer.h"
#include "tests/support/TempFolder.h"

namespace {

// Drives the consent dialog and the policy viewer with simulated touches, against a test web
// server and a host that records the calls it gets. Launching the app puts up the dialog, and its
// policy link or VexoSDKManager::onYinSiZhengCe() puts the viewer on the running scene. The policy
// text is kept by YinSiZhengCeManager, not by the viewer: with text stored beforehand the viewer
// has its scroll view at once, without it the viewer shows a loading node and polls until an
// answer brings the text.
constexpr const char* kPolicy = "/port/api/protocal?p_type=1";

class PrivacyViewsTest : public GameTest {
  protected:
    // Settings folder, host and server address are all in place before a test launches the app or
    // opens the viewer, so no test has to set them up itself.
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        engine::SettingsStore::getInstance()->open(data.path());
        VexoSDKManager::setBackend(&host);
        VexoWebService::setBaseUrl(server.baseUrl());
    }
    // A test that stops at a failed assertion can leave an answer held back, so the server lets go
    // of it before the rest is taken down.
    void TearDown() override {
        server.release();
        GameTest::TearDown();
    }
    // The dialog is whatever the main layer shows after launch; the cast gives null when that is
    // another screen, so callers can assert on it.
    YinSiView* startDialog() {
        VexoMain::applicationDidFinishLaunching();
        return dynamic_cast<YinSiView*>(VexoMainLayer::getInstance()->getUINode());
    }
    // Taps the node's position, which is given in its parent's space and so is converted by the
    // parent. The assertion leaves only this helper: after a null node the test itself runs on.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        tap(at.x, at.y);
    }
    // Looks the viewer up afresh on each call, so a closed one shows as null instead of as a stale
    // pointer.
    YinSiZhengCeKuangView* viewer() {
        for (const auto& c : director->getRunningScene()->getChildren()) {
            if (auto* v = dynamic_cast<YinSiZhengCeKuangView*>(c.get()))
                return v;
        }
        return nullptr;
    }
    // The text goes into the JSON as it stands, so it must hold no double quotes, backslashes or
    // raw line breaks.
    static std::string answer(const std::string& html) {
        return R"({"data":{"p_content":")" + html + R"("}})";
    }

    testsupport::TempFolder data;
    // Handed to VexoSDKManager by address; as a member it outlives TearDown().
    RecordingHost host;
    TestWebServer server;
};

// A touch during the opening is taken and ignored, even where the growing panel's button can
// be hit already.
TEST_F(PrivacyViewsTest, ATapOnAgreeWhileThePanelGrowsIsIgnored) {
    YinSiView* dialog = startDialog();
    ASSERT_NE(dialog, nullptr);
    engine::Node* panel = VexoBaseView::findNode(dialog->getUINode(), "di");
    engine::Node* agree = VexoBaseView::findNode(dialog->getUINode(), "agree");
    ASSERT_NE(agree, nullptr);
    advance(0.25);  // halfway through the 0.5 s pop-in
    // Together these pin the moment: the panel is big enough to hit while the opening still runs,
    // so the tap below is ignored and not simply missed.
    ASSERT_GT(panel->getScale(), 0.5f);
    ASSERT_LT(director->getTotalTime(), 0.5f);
    const engine::Vec2 at = agree->getParent()->convertToWorldSpace(agree->getPosition());
    ASSERT_TRUE(dialog->getIsClickNode(agree, at)) << "the button can be hit already";
    tap(at.x, at.y);
    // (Agreed, the dialog would be gone with the switch to the logo: nothing more to look at.)
    ASSERT_FALSE(engine::SettingsStore::getInstance()->hasKey("yinsi_agree"));
    EXPECT_FALSE(dialog->isTouchEnabled());
    // At least 0.25 + 0.6 = 0.85 s have now passed, well beyond the 0.5 s opening.
    advance(0.6);
    EXPECT_TRUE(dialog->isTouchEnabled());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(VexoMainLayer::getInstance()->getUINode(), dialog) << "no switch to the logo";
    // Once open, the same tap agrees.
    tapNode(agree);
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("yinsi_agree", false));
}

TEST_F(PrivacyViewsTest, DisagreeEndsTheAppAndStoresNothing) {
    YinSiView* dialog = startDialog();
    // Outlasts the 0.5 s pop-in, during which the tap would be ignored.
    advance(0.6);
    tapNode(VexoBaseView::findNode(dialog->getUINode(), "disagree"));
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "onExit"), 1);
    // Asks for the key, not its value, so a stored "false" would fail as well.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("yinsi_agree"));
}

TEST_F(PrivacyViewsTest, TheViewerWaitsWithOneRequestAtATimeThenShowsTheText) {
    // The last field holds the answer back until server.release().
    server.set(kPolicy,
               {200, answer("<p>Hello</p><p>donut<br/>lovers</p>"), "application/json", true});
    YinSiView* dialog = startDialog();
    advance(0.6);
    tapNode(VexoBaseView::findNode(dialog->getUINode(), "yinsi_lianjie"));
    ASSERT_NE(viewer(), nullptr);
    EXPECT_NE(viewer()->getChildByName("video_loading"), nullptr);
    // The condition never holds, so this runs for its whole time limit. Several polls come due
    // meanwhile, yet the count below stays at 1.
    runUntil([] { return false; }, 5);  // the network hangs; the viewer polls every 0.5 s
    EXPECT_EQ(server.count(kPolicy), 1);
    server.release();
    ASSERT_TRUE(runUntil([&] { return viewer()->getChildByName("scroll_view") != nullptr; }, 5));
    // Each paragraph end and each line break becomes one newline: two paragraphs with one break
    // between them give three.
    EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), "Hello\ndonut\nlovers\n");
    EXPECT_EQ(viewer()->getChildByName("video_loading"), nullptr);

    // Closing the viewer returns to the dialog, whose buttons still work.
    tapNode(VexoBaseView::findNode(viewer(), "close"));
    EXPECT_EQ(viewer(), nullptr);
    tapNode(VexoBaseView::findNode(dialog->getUINode(), "agree"));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("yinsi_agree", false));
}

// No viewer is open here, so nothing polls and each addYinSiHttp() accounts for exactly one
// request.
TEST_F(PrivacyViewsTest, AnAnswerWithoutTheTextKeepsWhatWasStored) {
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    policy->setYinSiNeiRong("kept\n");
    for (const char* body :
         {"not json at all", R"({"data":{}})", R"({"data":{"p_content":7}})", R"([1,2,3])"}) {
        server.set(kPolicy, {200, body});
        const int before = server.count(kPolicy);
        policy->addYinSiHttp();
        // The text is compared only once the answer has been dealt with; checked earlier, "kept"
        // would prove nothing.
        ASSERT_TRUE(runUntil([&] { return !policy->isRequestInFlight(); }, 5)) << body;
        EXPECT_EQ(server.count(kPolicy), before + 1) << body;
        EXPECT_EQ(policy->getYinSiNeiRong(), "kept\n") << body;
    }
    server.set(kPolicy, {500, "oven on fire"});
    policy->addYinSiHttp();
    ASSERT_TRUE(runUntil([&] { return !policy->isRequestInFlight(); }, 5));
    EXPECT_EQ(policy->getYinSiNeiRong(), "kept\n");
}

TEST_F(PrivacyViewsTest, TheViewerSitsBelowTheNotch) {
    director->setSafeAreaRect(engine::Rect(0, 0, 1080, 1830));
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("line\n");
    VexoSDKManager::onYinSiZhengCe();
    ASSERT_NE(viewer(), nullptr);
    engine::Node* close = VexoBaseView::findNode(viewer(), "close");
    ASSERT_NE(close, nullptr);
    // The box is in the parent's space. Its top edge is what counts, since a button centred below
    // the notch could still reach into it.
    const engine::Rect box = close->getBoundingBox();
    const engine::Vec2 top =
        close->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMaxY()));
    EXPECT_LE(top.y, 1830.5f);
    // The safe area ends at 1830, and 1830 + 90 = 1920.
    EXPECT_EQ(YinSiZhengCeKuangView::topInset(), 90);
}

// "close" acts on the finger that went down on it, wherever it is lifted (that finger does not
// scroll the text); a finger that went down elsewhere scrolls the text and closes nothing, even
// when it is lifted on "close".
TEST_F(PrivacyViewsTest, TheViewerClosesForAFingerThatWentDownOnCloseWhereverItIsLifted) {
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("line\n");
    const struct {
        const char* name;
        bool downOnClose, upOnClose, closes;
    } cases[] = {{"on close", true, true, true},
                 {"lifted over the text", true, false, true},
                 {"down on the text, lifted on close", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VexoSDKManager::onYinSiZhengCe();
        YinSiZhengCeKuangView* open = viewer();
        ASSERT_NE(open, nullptr);
        auto* scroll = dynamic_cast<engine::ScrollView*>(open->getChildByName("scroll_view"));
        ASSERT_NE(scroll, nullptr);
        engine::Node* close = VexoBaseView::findNode(open, "close");
        ASSERT_NE(close, nullptr);
        const engine::Vec2 onClose = close->getParent()->convertToWorldSpace(close->getPosition());
        const engine::Vec2 onText(540, 600);
        const engine::Vec2 down = c.downOnClose ? onClose : onText;
        const engine::Vec2 up = c.upOnClose ? onClose : onText;
        touch(engine::InputEvent::Type::TouchDown, down.x, down.y);
        // A slow finger, a move a frame, away and (when it is lifted where it went down) back.
        const engine::Vec2 away = c.downOnClose == c.upOnClose ? onText : up;
        // Each step covers a tenth of the way, so the tenth arrives at "away". Only the first case
        // then has a way back to go, made by the single move after the loop.
        for (int k = 1; k <= 10; ++k) {
            frame();
            const engine::Vec2 at = down + (away - down) * (float(k) / 10);
            touch(engine::InputEvent::Type::TouchMove, at.x, at.y);
        }
        touch(engine::InputEvent::Type::TouchMove, up.x, up.y);
        // Read while the finger is still down; only the finger that started on the text drags.
        EXPECT_EQ(scroll->isDragging(), !c.downOnClose);
        touch(engine::InputEvent::Type::TouchUp, up.x, up.y);
        // A closed viewer may already be destroyed, so "open", "scroll" and "close" are not used
        // after this.
        if (c.closes) {
            EXPECT_EQ(viewer(), nullptr);
            continue;
        }
        ASSERT_EQ(viewer(), open);
        open->removeFromParent();
    }
}

TEST_F(PrivacyViewsTest, TheViewerAsksAgainAfterAFailedAnswerUntilTheTextComes) {
    server.set(kPolicy, {500, "oven on fire"});
    VexoSDKManager::onYinSiZhengCe();
    ASSERT_NE(viewer(), nullptr);
    // Unlike a hanging request, a failed one is over, so a later poll may ask again.
    EXPECT_TRUE(runUntil([&] { return server.count(kPolicy) >= 3; }, 3))
        << "asked " << server.count(kPolicy) << " times";
    EXPECT_NE(viewer()->getChildByName("video_loading"), nullptr);
    // The same viewer stays open and must pick up the new answer by its own polling.
    server.set(kPolicy, {200, answer("<p>Fresh dough</p>")});
    ASSERT_TRUE(runUntil([&] { return viewer()->getChildByName("scroll_view") != nullptr; }, 3));
    EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), "Fresh dough\n");
}

}  // namespace
