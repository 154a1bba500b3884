// The screenshot pop-up of the button bar's save button: what the host is asked and told, and
// when; the pop-up's buttons; touches kept from the screens below.
#include "game/pack/PrintScreenView.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/studio/StudioLoader.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/PrintScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/support/FrontTest.h"
#include "tests/support/TempFolder.h"

namespace {

using Calls = std::vector<std::string>;

class PrintScreenViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        // Set before the game starts, so that its sounds go to the recorder from the beginning.
        engine::AudioEngine::setCurrent(&audio);
        startGame();
        host.picturePath = folder.path() + "/shot.png";
    }

    // Presses the button bar's save button and returns the pop-up it opened.
    PrintScreenView* open() {
        host.calls.clear();
        VexoButtonLayer::getInstance()->onSave(nullptr);
        // Stays null when no pop-up was opened; with several on the layer, the last one in child
        // order is returned.
        PrintScreenView* found = nullptr;
        for (const auto& child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* view = dynamic_cast<PrintScreenView*>(child.get()))
                found = view;
        }
        return found;
    }
    void press(PrintScreenView* view, const char* button) {
        tapNode(PrintScreenView::findNode(view->getUINode(), button));
    }
    // Counts the pop-ups on the layer, to tell one from none or from a second one opened by
    // mistake.
    int popUps() const {
        int n = 0;
        for (const auto& child : VexoUiLayer::getInstance()->getChildren())
            n += dynamic_cast<PrintScreenView*>(child.get()) ? 1 : 0;
        return n;
    }

    engine::RecordingAudioEngine audio;
    testsupport::TempFolder folder;
};

TEST_F(PrintScreenViewTest, SaveButtonOpensThePopUpWithTheWindowSizedCaptureInItsFrame) {
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    engine::RenderTexture* capture = PrintScreenManager::getInstance()->getCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->getPixelsWide(), 1080);
    EXPECT_EQ(capture->getPixelsHigh(), 1920);
    engine::Node* frame = PrintScreenView::findNode(view->getUINode(), "png");
    engine::Node* core = PrintScreenView::findNode(view->getUINode(), "core");
    ASSERT_EQ(capture->getParent(), frame);
    EXPECT_FLOAT_EQ(capture->getPositionX(), frame->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(capture->getPositionY(), frame->getContentSize().height * 0.5f);
    // The capture is as large as the window and is shrunk to the displayed size of "core". A core
    // 540 wide at scale 1 would give 540 / 1080 = 0.5.
    EXPECT_FLOAT_EQ(capture->getScaleX(), core->getContentSize().width * core->getScaleX() / 1080);
    EXPECT_FLOAT_EQ(capture->getScaleY(), core->getContentSize().height * core->getScaleY() / 1920);
    EXPECT_FALSE(VexoEffectLayer::getInstance()->isVisible());
    bool shutter = false;
    // The recorded call may hold more than the file name, so the name is searched for inside it.
    for (const std::string& call : audio.calls())
        shutter = shutter || call.find("xiangji.mp3") != std::string::npos;
    EXPECT_TRUE(shutter);
    EXPECT_TRUE(host.calls.empty()) << "opening asks the host nothing";
}

TEST_F(PrintScreenViewTest, ButtonsKeepTheirShapeOnAStretchedPopUp) {
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    const float sx = view->getUINode()->getScaleX();
    const float sy = view->getUINode()->getScaleY();
    // Filling the window gives about 1080 / 680 = 1.59 across and 1920 / 1024 = 1.88 upwards, so
    // an uncorrected button would look too tall.
    ASSERT_LT(sx, sy) << "1080 x 1920 stretches a 680 x 1024 pop-up more upwards";
    for (const char* name : {"close", "email", "photo"}) {
        engine::Node* button = PrintScreenView::findNode(view->getUINode(), name);
        // The scale on screen is the button's own times the pop-up's; equal products on both axes
        // mean an undistorted button.
        EXPECT_FLOAT_EQ(button->getScaleX() * sx, button->getScaleY() * sy) << name;
    }
}

TEST_F(PrintScreenViewTest, AStretchedPopUpShrinksItsButtonsAlongTheirLongerAxis) {
    // A second, untouched load of the layout supplies the button scales from before the pop-up
    // corrects them.
    engine::RefPtr<engine::Node> file(engine::StudioLoader::load("printscreen/printscreen.csb"));
    for (const engine::Size window : {engine::Size(1080, 1920), engine::Size(1920, 1080)}) {
        // The size must be set before open(), since the pop-up is stretched to the window when it
        // is built.
        director->setWinSize(window);
        PrintScreenView* view = open();
        ASSERT_NE(view, nullptr);
        const float sx = view->getUINode()->getScaleX();
        const float sy = view->getUINode()->getScaleY();
        for (const char* name : {"close", "email", "photo"}) {
            engine::Node* stored = PrintScreenView::findNode(file.get(), name);
            engine::Node* button = PrintScreenView::findNode(view->getUINode(), name);
            ASSERT_NE(stored, nullptr);
            ASSERT_NE(button, nullptr);
            // The axis that the stretch made longer is brought back to the shorter one.
            const float keptX = sx <= sy ? 1 : sy / sx;
            // On 1080 x 1920 the factors are about 1.59 and 1.88, so x keeps 1 and y gets 0.85. On
            // 1920 x 1080 they are about 2.82 and 1.05, so x gets 0.37 and y keeps 1.
            const float keptY = sx <= sy ? sx / sy : 1;
            EXPECT_FLOAT_EQ(button->getScaleX(), stored->getScaleX() * keptX)
                << name << " on " << window.width;
            EXPECT_FLOAT_EQ(button->getScaleY(), stored->getScaleY() * keptY)
                << name << " on " << window.width;
        }
        // Removed before the next size, so that the next round works on one newly built pop-up.
        VexoUiLayer::getInstance()->removeHideBannerUI(view);
    }
}

TEST_F(PrintScreenViewTest, AnEmptyPathFromTheHostWritesNothingAndTellsTheHostNothing) {
    host.picturePath = "";
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    press(view, "photo");
    press(view, "email");
    advance(1);
    // Neither press saved anything, so the second one asks for the path again instead of relying
    // on the first.
    EXPECT_EQ(host.calls, (Calls{"getSDPictures", "getSDPictures"}));
    EXPECT_FALSE(PrintScreenManager::getInstance()->getSaved());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A host without "getSDPictures": nothing to write to, but the host is still told.
class HostWithoutPicturePlace : public RecordingHost {
  public:
    // Returning false means the host gave no answer, which is a different case from answering with
    // an unusable path. Other methods go on to the recording host.
    bool callText(const char* method, const char* signature, std::string* answer) override {
        if (std::string(method) == "getSDPictures") {
            calls.push_back(method);
            return false;
        }
        return RecordingHost::callText(method, signature, answer);
    }
};

TEST_F(PrintScreenViewTest, WithoutTheHostsPicturePlaceTheHostIsStillToldAfterAThirdOfASecond) {
    HostWithoutPicturePlace bare;
    VexoSDKManager::setBackend(&bare);
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    press(view, "photo");
    // Just past the 0.3 s delay. There is no write to wait for, so the delay alone decides when
    // the host is told.
    advance(0.35);
    EXPECT_EQ(bare.calls, (Calls{"getSDPictures", "savePrintScreen"}));
    // The flag is up although no file was written: without a path from the host, its own call is
    // taken as the save.
    EXPECT_TRUE(PrintScreenManager::getInstance()->getSaved());
    VexoSDKManager::setBackend(&host);
}

TEST_F(PrintScreenViewTest, WithoutAPictureToWriteTheHostIsNotToldAndALaterPressTriesAgain) {
    // No drawing device here: the capture cannot be read back, so nothing can be written.
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    press(view, "photo");
    advance(1);
    // The path was asked for, but the failed read-back ends the attempt before the host is told.
    EXPECT_EQ(host.calls, Calls{"getSDPictures"});
    EXPECT_FALSE(PrintScreenManager::getInstance()->getSaved());
    press(view, "email");
    advance(1);
    // The second path request shows that the failed attempt did not block the next press.
    EXPECT_EQ(host.calls, (Calls{"getSDPictures", "getSDPictures"}));
}

TEST_F(PrintScreenViewTest, CloseRemovesThePopUpAndShowsTheEffectLayerAgain) {
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(popUps(), 1);
    press(view, "close");
    EXPECT_EQ(popUps(), 0);
    EXPECT_TRUE(VexoEffectLayer::getInstance()->isVisible());
    // Runs well past the 0.3 s delay, so a host call left behind by closing would have arrived.
    advance(1);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PrintScreenViewTest, TouchesNeverReachTheButtonBarBelow) {
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    // The bar has to be visible, or the tap below would miss it for that reason and prove nothing
    // about the pop-up.
    bar->setVisible(true);
    PrintScreenView* view = open();
    ASSERT_NE(view, nullptr);
    tapNode(bar->getSetOnButton());
    advance(0.5);
    // The off button appears when the bar unfolds, so it shows whether the tap got through.
    EXPECT_FALSE(bar->getSetOffButton()->isVisible()) << "the bar unfolded under the pop-up";
    EXPECT_EQ(popUps(), 1);
    EXPECT_TRUE(host.calls.empty());

    press(view, "close");
    // The same tap works once the pop-up is gone, which shows that the first one was held back and
    // had not simply missed the button.
    tapNode(bar->getSetOnButton());
    advance(0.5);
    EXPECT_TRUE(bar->getSetOffButton()->isVisible()) << "the bar answers again once closed";
}

}  // namespace
