// The screenshot drawn for real on a headless window: the PNG file at the host's path holds the
// screen's root layers but not the effect layer, and the host hears of it once it is written.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/PrintScreenManager.h"
#include "game/pack/PrintScreenView.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/support/HeadlessScreenTest.h"
#include "tests/support/SolidTexture.h"
#include "tests/support/TempFolder.h"

namespace {

// Presses the buttons of the screenshot pop-up on a small headless window and checks both results:
// the PNG on disk and the calls the host receives. A press asks the host for a path, the capture
// is read back and written by PngWriter, and the host is told once the file is written and about
// 0.3 s have passed. The tests pull these two conditions apart by finishing the write early with
// finishAll or by holding back its report. PrintScreenManager is shared by successive pop-ups, so
// its saved flag and its capture are checked across them.
constexpr int kWidth = 108;
constexpr int kHeight = 192;

class PrintScreenPictureTest : public HeadlessScreenTestOf<kWidth, kHeight> {
  protected:
    void TearDown() override {
        engine::PngWriter::finishAll();
        // The failed-write test installs a sink that refers to a vector of its own body, so the
        // sink must not stay in place for later tests.
        engine::Log::setSink({});
        HeadlessScreenTestOf::TearDown();
    }

    // A 16 × 16 sprite of one colour, centred at (x, y) on `layer`.
    static void addSolid(engine::Node* layer, const engine::Color4B& color, float x, float y) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(testsupport::solidTexture(16, 16, color));
        sprite->setPosition(x, y);
        layer->addChild(sprite);
    }
    // Puts the pop-up on the UI layer directly, without the button bar.
    PrintScreenView* openPopUp() {
        auto* view = PrintScreenView::create();
        VexoUiLayer::getInstance()->addHideBannerUI(view);
        return view;
    }
    // Unlike the sprites, this counts rows from the top: a square centred at y = 20 is found at
    // row 192 - 20 = 172.
    static engine::Color4B pixel(const engine::Image& image, int x, int yFromTop) {
        const uint8_t* p =
            image.getData() + (size_t(yFromTop) * size_t(image.getWidth()) + size_t(x)) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    testsupport::TempFolder folder;
};

TEST_F(PrintScreenPictureTest, PhotoWritesThePngOfTheScreenWithoutTheEffectLayer) {
    // Green on the screen, red on the effect layer, at two spots of the window.
    addSolid(VexoMainLayer::getInstance(), engine::Color4B(0, 255, 0, 255), 20, 20);
    addSolid(VexoEffectLayer::getInstance(), engine::Color4B(255, 0, 0, 255), 80, 20);
    const std::string path = folder.path() + "/DCIM/shot 1.png";
    std::filesystem::create_directories(folder.path() + "/DCIM");
    // This is the host's answer when the button asks for a path, so it is set before the tap.
    host.picturePath = path;

    PrintScreenView* view = openPopUp();
    tapNode(PrintScreenView::findNode(view->getUINode(), "photo"));
    // Waits for the write; without it the file might not be there yet when it is read below.
    engine::PngWriter::finishAll();

    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::readFile(path, &bytes)) << "no picture at " << path;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(
        image->initWithPngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(image->getWidth(), kWidth);
    ASSERT_EQ(image->getHeight(), kHeight);
    const engine::Color4B green = pixel(*image, 20, kHeight - 20);
    EXPECT_EQ(int(green.g), 255);
    EXPECT_EQ(int(green.r), 0);
    // The red square is centred on this spot, so any red here would come from the effect layer.
    EXPECT_EQ(int(pixel(*image, 80, kHeight - 20).r), 0) << "the effect layer was captured";
    // Counts whatever lies in the folder, so a temporary file left beside the picture would make
    // it 2.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path() + "/DCIM"),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "only the picture itself is left in the host's folder";
}

using Calls = std::vector<std::string>;

// A host that notes, with each call, whether the picture was on disk by then.
class CheckingHost : public RecordingHost {
  public:
    // The file is looked for before the call is recorded. A method that appears in calls but not
    // here was told before the picture existed.
    bool callVoid(const char* method, const char* signature) override {
        if (std::filesystem::exists(picturePath))
            written.push_back(method);
        return RecordingHost::callVoid(method, signature);
    }
    std::vector<std::string> written;
};

class PrintScreenHostTest : public PrintScreenPictureTest {
  protected:
    void SetUp() override {
        PrintScreenPictureTest::SetUp();
        // Takes the place of the recording host once the base set-up is done, so the calls made by
        // the buttons arrive here.
        VexoSDKManager::setBackend(&checking);
        checking.picturePath = folder.path() + "/shot.png";
    }
    void TearDown() override {
        // The backend is a plain pointer and this host ends with the fixture, so the base host is
        // put back before the rest is torn down.
        VexoSDKManager::setBackend(&host);
        PrintScreenPictureTest::TearDown();
    }
    void press(PrintScreenView* view, const char* button) {
        tapNode(PrintScreenView::findNode(view->getUINode(), button));
    }
    CheckingHost checking;
};

// Pairs a button of the pop-up with the host method that its press must lead to.
struct HostCallCase {
    const char* button;
    const char* told;
};
// GoogleTest finds this overload by its name and uses it to print the parameter, for instance
// "photo -> savePrintScreen".
void PrintTo(const HostCallCase& c, std::ostream* out) {
    *out << c.button << " -> " << c.told;
}

class PrintScreenHostCalls : public PrintScreenHostTest,
                             public ::testing::WithParamInterface<HostCallCase> {};

TEST_P(PrintScreenHostCalls, AsksForThePathAtOnceAndTellsTheHostOnceWrittenAfterAThirdOfASecond) {
    PrintScreenView* view = openPopUp();
    // Drops what was recorded while the pop-up opened, so the lists below start at the press.
    checking.calls.clear();
    press(view, GetParam().button);
    EXPECT_EQ(checking.calls, Calls{"getSDPictures"});
    // With the write already over, what still holds the host call back is the delay alone.
    engine::PngWriter::finishAll();  // written at once
    EXPECT_TRUE(PrintScreenManager::getInstance()->getSaved());
    advance(0.25);
    EXPECT_EQ(checking.calls, Calls{"getSDPictures"}) << "told too early";
    // 0.25 + 0.1 = 0.35 s since the press, just past the 0.3 s delay.
    advance(0.1);
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", GetParam().told}));
    EXPECT_EQ(checking.written, Calls{GetParam().told});
}

// The button's name becomes the end of the test's name, so it must be unique and fit for an
// identifier.
INSTANTIATE_TEST_SUITE_P(Buttons, PrintScreenHostCalls,
                         ::testing::Values(HostCallCase{"photo", "savePrintScreen"},
                                           HostCallCase{"email", "sendEmailPrintScreen"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(PrintScreenHostTest, AWriteSlowerThanAThirdOfASecondTellsTheHostWhenItIsDone) {
    PrintScreenView* view = openPopUp();
    checking.calls.clear();
    press(view, "photo");
    engine::PixelReadBack::finishAll();  // the picture is read and its write starts
    // Frames without their report: the write is still out when the 0.3 s are over.
    const std::size_t before = engine::PngWriter::pending();
    // Makes sure a write is really out; otherwise the late case would not be tested.
    ASSERT_GT(before, 0u);
    director->removeFrameHook("engine.pngWriter");
    // The delay runs out here with the write unreported, so the host call has to wait for the
    // report.
    advance(0.5);
    ASSERT_EQ(engine::PngWriter::pending(), before);
    EXPECT_EQ(checking.calls, Calls{"getSDPictures"});
    // Completing the write delivers its report, and the host is told at once because the delay is
    // already over.
    engine::PngWriter::finishAll();
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", "savePrintScreen"}));
    EXPECT_EQ(checking.written, Calls{"savePrintScreen"});
}

TEST_F(PrintScreenHostTest, PhotoThenEmailWritesOnceAndMakesBothHostCalls) {
    PrintScreenView* view = openPopUp();
    checking.calls.clear();
    press(view, "photo");
    engine::PngWriter::finishAll();
    advance(0.5);
    // The picture is saved by now, so this press asks for no path and starts no write; it just
    // makes its own host call.
    press(view, "email");
    advance(0.5);
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", "savePrintScreen", "sendEmailPrintScreen"}));
    EXPECT_EQ(engine::PngWriter::pending(), 0u) << "no second write";
}

TEST_F(PrintScreenHostTest, TwoQuickPressesShareOneWriteAndMakeOneHostCallEach) {
    PrintScreenView* view = openPopUp();
    checking.calls.clear();
    press(view, "email");
    // The second press joins the write under way: one path request, then one call for each button
    // in the order they were pressed.
    press(view, "photo");  // while the picture is being written
    engine::PngWriter::finishAll();
    advance(0.5);
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", "sendEmailPrintScreen", "savePrintScreen"}));
}

TEST_F(PrintScreenHostTest, ANewPopUpTakesANewPictureThatIsSavedAgain) {
    PrintScreenView* first = openPopUp();
    press(first, "photo");
    engine::PngWriter::finishAll();
    advance(0.5);
    press(first, "close");
    PrintScreenView* second = openPopUp();
    checking.calls.clear();
    // Opening a pop-up takes a new picture and clears the saved flag, which is why the press below
    // asks for a path again.
    EXPECT_FALSE(PrintScreenManager::getInstance()->getSaved());
    press(second, "photo");
    engine::PngWriter::finishAll();
    advance(0.5);
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", "savePrintScreen"}));
}

TEST_F(PrintScreenHostTest, AFailedWriteTellsTheHostNothingWithOneLogLineAndALaterPressTriesAgain) {
    std::vector<std::string> warnings;
    // Kept so that the level can be put back once the failing write is over.
    const engine::LogLevel level = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Warning);
    engine::Log::setSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning)
            warnings.push_back(line);
    });
    const std::string good = checking.picturePath;
    // The folder in this path is not created, so the file cannot be opened and the write fails.
    checking.picturePath = folder.path() + "/no such folder/shot.png";
    PrintScreenView* view = openPopUp();
    checking.calls.clear();
    press(view, "photo");
    engine::PngWriter::finishAll();
    advance(0.5);
    engine::Log::setLevel(level);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(checking.picturePath));
    EXPECT_EQ(checking.calls, Calls{"getSDPictures"}) << "the host heard of a picture not written";
    EXPECT_FALSE(PrintScreenManager::getInstance()->getSaved());

    // The failure left the saved flag down, so the next press starts over with a new path request
    // and can succeed at the good path.
    checking.picturePath = good;
    press(view, "photo");
    engine::PngWriter::finishAll();
    advance(0.5);
    // The list was not cleared in between: the first path request belongs to the failed press, the
    // other two calls to the second one.
    EXPECT_EQ(checking.calls, (Calls{"getSDPictures", "getSDPictures", "savePrintScreen"}));
    EXPECT_TRUE(std::filesystem::exists(good));
}

TEST_F(PrintScreenPictureTest, EachScreenshotStartsFromAClearedPicture) {
    addSolid(VexoMainLayer::getInstance(), engine::Color4B(0, 255, 0, 255), 20, 20);
    PrintScreenView* first = openPopUp();
    engine::RenderTexture* capture = PrintScreenManager::getInstance()->getCapture();
    ASSERT_NE(capture, nullptr);
    // The green square from (20, 20) is in the first shot, which shows that this pixel can change
    // at all.
    EXPECT_EQ(int(pixel(*capture->newImage(), 20, kHeight - 20).g), 255);
    VexoUiLayer::getInstance()->removeHideBannerUI(first);
    // The screen is empty now: where the green square was, the next shot is transparent.
    VexoMainLayer::getInstance()->removeAllChildren();
    openPopUp();
    // The same render texture is drawn again. That makes clearing necessary, and it also means the
    // pointer taken earlier is still the one to read.
    ASSERT_EQ(PrintScreenManager::getInstance()->getCapture(), capture) << "one capture, reused";
    const engine::Color4B after = pixel(*capture->newImage(), 20, kHeight - 20);
    EXPECT_EQ(int(after.g), 0);
    // Alpha 0 tells a cleared pixel from one painted black.
    EXPECT_EQ(int(after.a), 0);
}

}  // namespace
