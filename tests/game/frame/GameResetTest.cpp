// One reset puts everything process-wide back as a fresh process has it.
#include "game/frame/GameReset.h"

#include <cstdlib>

#include "engine/core/ResetRegistry.h"
#include "engine/files/FileUtils.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/BMFont.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
#include "tests/game/GameTest.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::StudioLoader;

// A device that only has to exist so that it can be made current. Each request for a texture,
// target or pixels fails, so nothing is drawn through it.
class NoDevice : public engine::GraphicsDevice {
  public:
    engine::Texture* createTexture(const engine::Image&, const std::string&) override {
        return nullptr;
    }
    engine::Texture* createRenderTarget(int, int) override { return nullptr; }
    engine::Renderer* beginTarget(engine::Texture*) override { return nullptr; }
    void endTarget() override {}
    void clearTarget(const engine::Color4B&) override {}
    bool readPixels(engine::Texture*, engine::Image*) override { return false; }
    engine::Size getWindowSize() const override { return engine::Size(1, 1); }
};

// The same for text: measures are zero and rendering reports failure.
class NoText : public engine::TextRasterizer {
  public:
    float measure(const std::string&, float, const std::string&) override { return 0; }
    float lineHeight(const std::string&, float) override { return 0; }
    bool render(const std::string&, float, const std::vector<std::string>&, int, int,
                engine::TextHAlign, engine::TextVAlign, engine::Image*) override {
        return false;
    }
};

// Supplies a temporary asset folder with one studio file and one font, which the cases load to
// fill the caches they then expect to be emptied.
class GameResetTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        assets.write("panel.csb", R"({"format": "donut-studio", "version": 1, "root": {}})");
        writeFont(12);
        useAssets();
    }
    // Writes the same file name each time, so a second call with another height shows whether a
    // reader kept the old content or read the file again.
    void writeFont(int lineHeight) {
        assets.write("digits.fnt",
                     "info face=\"x\" size=10\ncommon lineHeight=" + std::to_string(lineHeight) +
                         " base=9 pages=1\npage id=0 file=\"digits.png\"\n"
                         "chars count=1\nchar id=48 width=8 height=10 xadvance=9\n");
    }
    // The asset root is held in two places, and both must point at the folder. A reset does not
    // keep this setting, so it is made again after each one.
    void useAssets() {
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        engine::AssetPaths::setRoot(assets.path());
    }

    testsupport::TempFolder assets;
    NoDevice device;
    NoText text;
};

TEST_F(GameResetTest, EveryKindOfProcessWideStateIsFreshAfterTheReset) {
    // Here use disturbs one kind of state and fresh tells whether the reset has undone it.
    struct Case {
        const char* what;
        std::function<void()> use;
        std::function<bool()> fresh;
    };
    // Declared outside the cases because the write's callback holds a reference to it and could
    // run after the function that started the write has returned.
    int pictureCallBacks = 0;
    const Case cases[] = {
        {"studio-file cache", [] { StudioLoader::load("panel.csb"); },
         [] { return StudioLoader::cachedFileCount() == 0; }},
        {"node types",
         [] {
             engine::registerStudioMediaTypes();
             StudioLoader::registerNodeType("widget", {});
         },
         [] {
             // The reset must bring back the starting set and not just empty the table: the two
             // added types are gone, yet "sprite" is still known.
             return !StudioLoader::isNodeTypeRegistered("label") &&
                    !StudioLoader::isNodeTypeRegistered("widget") &&
                    StudioLoader::isNodeTypeRegistered("sprite");
         }},
        // A cached font keeps its first reading of the file; a fresh process reads it anew.
        {"bitmap-font cache",
         [this] {
             ASSERT_EQ(engine::BMFont::load("digits.fnt")->lineHeight, 12);
             writeFont(20);
             // Still 12 although the file now says 20, which proves the font came from the cache.
             // Without this step a later 20 would not show that a cache was cleared.
             ASSERT_EQ(engine::BMFont::load("digits.fnt")->lineHeight, 12);
         },
         [this] {
             // Needed here because this check runs before the loop sets the folder again, and the
             // font has to be found to be read anew.
             useAssets();
             return engine::BMFont::load("digits.fnt")->lineHeight == 20;
         }},
        {"current device", [this] { engine::GraphicsDevice::setCurrent(&device); },
         [] { return engine::GraphicsDevice::current() == nullptr; }},
        {"current text rasterizer", [this] { engine::TextRasterizer::setCurrent(&text); },
         [] { return engine::TextRasterizer::current() == nullptr; }},
        {"pending picture writes",
         [&] {
             engine::RefPtr<engine::Image> image(engine::Image::create(4, 4));
             engine::PngWriter::writeAsync(*image, assets.file("shot.png"),
                                           [&](bool) { ++pictureCallBacks; });
             // The write must still be pending at this point, or the reset would have nothing to
             // deal with.
             ASSERT_EQ(engine::PngWriter::pending(), 1u);
         },
         [&] {
             advance(0.1);  // a later frame reports nothing either
             // The reset finishes the write but drops its report: the file is there, nothing is
             // pending and the callback count stays at 0.
             return engine::PngWriter::pending() == 0 && pictureCallBacks == 0 &&
                    std::filesystem::exists(assets.file("shot.png"));
         }},
        {"scene table",
         [] {
             VexoSceneEntry hidden;
             hidden.barVisible = false;
             VexoSceneTable::setEntry(SCENE_MAKE, hidden);
         },
         [] { return VexoSceneTable::getEntry(SCENE_MAKE).barVisible; }},
        {"play-through record", [] { VexoData::getInstance()->setTianQuanJiang(5); },
         [] { return VexoData::getInstance()->getTianQuanJiang() == 0; }},
        {"search paths", [] { engine::FileUtils::getInstance()->addSearchPath("common"); },
         [] {
             return engine::FileUtils::getInstance()->getSearchPaths() ==
                    std::vector<std::string>{""};
         }},
    };
    // The cases share one process and run in order. Each is checked right after its own reset, and
    // the asset folder is set again last, for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        GameReset::resetAll();
        EXPECT_TRUE(c.fresh());
        useAssets();
    }
}

TEST_F(GameResetTest, TheRandomGeneratorStartsAgainFromTheFixedSeed) {
    std::srand(engine::ResetRegistry::kRandomSeed);
    // The two draws happen from left to right, so first and second are the first two numbers after
    // the fixed seed.
    const int first = std::rand(), second = std::rand();
    GameReset::resetAll();
    EXPECT_EQ(std::rand(), first);
    // Another seed puts the generator on a different sequence, so the reset has to seed it again
    // and cannot merely carry on. The second draw confirms the sequence beyond its first number.
    std::srand(12345);
    GameReset::resetAll();
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(std::rand(), second);
}

TEST_F(GameResetTest, PendingWorkGoesFirstAndServicesLast) {
    const std::vector<std::string> names = engine::ResetRegistry::names();
    // Gives a name's place in the list, or the list's size when the name is missing. A missing
    // name on the left of a comparison therefore fails it, while one on the right would let it
    // pass.
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at("PngWriter"), static_cast<long>(names.size()));
    EXPECT_LT(at("HttpClient"), at("Director"));
    EXPECT_LT(at("PngWriter"), at("Director"));
    EXPECT_LT(at("Director"), at("RootLayers"));
    EXPECT_LT(at("VexoButtonLayer"), at("AppManager"));
    EXPECT_LT(at("AppManager"), at("StudioLoader"));
    EXPECT_LT(at("VexoSDKManager"), at("SettingsStore"));
    // This name appears above only on the right-hand side, where its absence would go unnoticed,
    // so its presence is checked separately.
    EXPECT_LT(at("SettingsStore"), static_cast<long>(names.size()));
}

}  // namespace
