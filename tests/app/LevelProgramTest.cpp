// Whole levels of two donuts played by touches only through the program's script driver
// (tools/scripts/machine-*.script), on the program's headless platform at 1080 x 1920: to an
// order made exactly as ordered, to an order with a wrong shape and no sprinkles, and without an
// order (its first ring burnt and thrown away). The runner reads each order from the game data
// to fill in the scripts' choices, and checks the captured pictures of both donuts pixel by
// pixel. With DONUT_SHOT_DIR set the scripts' screenshots are kept there, one folder per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/donut/ScriptDriver.h"
#include "app/donut/StateDump.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/make/MakeView.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string readScript(const std::string& name) {
    std::vector<uint8_t> bytes;
    engine::AssetPaths::readFile(std::string(DONUT_SCRIPTS) + "/" + name, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

// `text` with every "${NAME}" replaced by its value; a line that names a value left empty is left
// out (a topping that is not wanted).
std::string fill(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        bool keep = true;
        for (const auto& [name, value] : values) {
            const std::string key = "${" + name + "}";
            for (size_t at = line.find(key); at != std::string::npos; at = line.find(key)) {
                if (value.empty() && line.rfind('#', 0) != 0)
                    keep = false;
                line.replace(at, key.size(), value.empty() ? "-" : value);
            }
        }
        if (keep)
            out += line + "\n";
    }
    return out;
}

// Frames and screenshots for the script driver, as the program gives them.
class LevelHost : public donut::ScriptHost {
  public:
    engine::SdlPlatform* platform = nullptr;
    void runFrames(long long n) override {
        engine::Director* director = engine::Director::getInstance();
        for (long long i = 0; i < n; ++i)
            director->step(director->getAnimationInterval());
    }
    bool screenshot(std::vector<uint8_t>* png, std::string* error) override {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        if (!platform->capture(image.get()) || !image->encodePng(png)) {
            *error = "the window cannot be read";
            return false;
        }
        return true;
    }
    std::string stateJson() override {
        return donut::dumpStateJson(engine::Director::getInstance()->getRunningScene());
    }
    std::vector<std::pair<const engine::Texture*, std::string>> pictureNames() override {
        return donut::capturePictureNames();
    }
};

// A picture of the asset pack.
engine::RefPtr<engine::Image> packPicture(const std::string& name) {
    std::vector<uint8_t> png;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!engine::AssetPaths::readFile(std::string(DONUT_ASSETS) + "/" + name, &png) ||
        !image->initWithPngBytes(png.data(), png.size()))
        return nullptr;
    return image;
}

// A colour cut to 4 bits a channel.
int bin(const uint8_t* px) {
    return (px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4);
}

// The 4-bit colours of the opaque pixels of `picture`.
std::vector<bool> palette(const engine::Image& picture) {
    std::vector<bool> colours(4096, false);
    const uint8_t* p = picture.getData();
    for (size_t i = 0; i + 3 < picture.getDataSize(); i += 4) {
        if (p[i + 3] > 200)
            colours[static_cast<size_t>(bin(p + i))] = true;
    }
    return colours;
}

// The opaque pixels of a captured donut in the band where its glaze lies: between 0.4 and 0.7 of
// its radius from the centre of its opaque box.
std::vector<const uint8_t*> glazeBand(const engine::Image& picture) {
    const int w = picture.getWidth(), h = picture.getHeight();
    const uint8_t* p = picture.getData();
    auto at = [&](int x, int y) { return p + (size_t(y) * size_t(w) + size_t(x)) * 4; };
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] > 200) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    std::vector<const uint8_t*> band;
    const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f, r = (x1 - x0) / 2.0f;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x - cx, y - cy) / r;
            if (d >= 0.4f && d <= 0.7f && at(x, y)[3] > 200)
                band.push_back(at(x, y));
        }
    }
    return band;
}

// Which glaze (1..8) a captured donut of shape `shape` and flavour `yanSe` shows: the glaze
// picture whose own colours, those the bare fried ring does not have, most pixels of the band
// show; 0 when fewer than 1000 pixels show any glaze's colours.
int glazeSeen(const engine::Image& capture, int shape, int yanSe) {
    const std::vector<const uint8_t*> band = glazeBand(capture);
    const std::string base = "dount/JQ/ZScaozuo/" + std::to_string(shape);
    const engine::RefPtr<engine::Image> ring =
        packPicture(base + "/3/tianquan_" + std::to_string(yanSe) + ".png");
    if (!ring)
        return -1;
    const std::vector<bool> dough = palette(*ring);
    int best = 0;
    size_t bestCount = 999;
    for (int g = 1; g <= 8; ++g) {
        const engine::RefPtr<engine::Image> picture =
            packPicture(base + "/2/jiang_" + std::to_string(g) + ".png");
        if (!picture)
            return -1;
        const std::vector<bool> colours = palette(*picture);
        const size_t count =
            static_cast<size_t>(std::count_if(band.begin(), band.end(), [&](const uint8_t* px) {
                return colours[static_cast<size_t>(bin(px))] &&
                       !dough[static_cast<size_t>(bin(px))];
            }));
        if (count > bestCount) {
            best = g;
            bestCount = count;
        }
    }
    return best;
}

struct Donut {
    int shape = 0, glaze = 0, drizzle = 0, sprinkles = 0;
    int yanSe = 0;  // the dough's flavour, as the order card set it
};

class LevelProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        GameReset::resetAll();
        // The program's platform, headless at 1080 x 1920 (after the reset, which forgets the
        // drawing device).
        platform_ = std::make_unique<engine::SdlPlatform>();
        engine::SdlPlatformOptions options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        ASSERT_TRUE(platform_->init(options)) << "no headless SDL renderer";
        host_.platform = platform_.get();
        engine::Log::setLevel(engine::LogLevel::Error);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = folder_.path();
        shots_ = data_;
        if (const char* keep = std::getenv("DONUT_SHOT_DIR"))
            shots_ = fs::path(keep) / info->name();
        fs::create_directories(shots_);
        home_ = fs::current_path();
        fs::current_path(shots_);  // the scripts' shots are bare file names

        engine::AudioEngine::setCurrent(&audio_);
        engine::AssetPaths::setRoot(DONUT_ASSETS);
        engine::SettingsStore::getInstance()->open((data_ / "data").string());
        engine::FileUtils::getInstance()->setWritablePath((data_ / "data").string());
        VexoWebService::setBaseUrl("");
    }
    void TearDown() override {
        engine::PngWriter::finishAll();
        GameReset::resetAll();
        platform_.reset();
        engine::AutoreleasePool::current().drain();
        fs::current_path(home_);
    }

    void start(int seed) {
        std::srand(static_cast<unsigned>(seed));
        VexoMain::applicationDidFinishLaunching();
    }
    // Plays the script `name` with `values` filled in; every expect of it must hold.
    void play(const std::string& name, const std::map<std::string, std::string>& values = {}) {
        donut::ScriptDriver driver(&host_);
        EXPECT_EQ(driver.run(fill(readScript(name), values), name), 0) << name;
    }
    static VexoData* data() { return VexoData::getInstance(); }
    static MakeView* machine() {
        return dynamic_cast<MakeView*>(VexoMainLayer::getInstance()->getUINode());
    }
    static Donut ordered() {
        return {data()->getXuQiuTianQuanYangShi(), data()->getXuQiuTianQuanJiang(),
                data()->getXuQiuTianQuanCaiLiao1(), data()->getXuQiuTianQuanCaiLiao2()};
    }
    static Donut made() {
        return {data()->getTianQuanYangShi(), data()->getTianQuanJiang(),
                data()->getTianQuanCaiLiao1(), data()->getTianQuanCaiLiao2(),
                data()->getTianQuanYanSe()};
    }
    // One donut from the dough station to the board (and, to an order, through the comparison):
    // the donut made.
    Donut makeDonut(const Donut& d, const char* fryer, bool toOrder) {
        play("machine-dough.script");
        EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_MOLD);
        play("machine-mold.script", {{"SHAPE", std::to_string(d.shape)}});
        EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_FRY);
        EXPECT_EQ(data()->getTianQuanYangShi(), d.shape);
        play(fryer);
        EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_DECORATE);
        auto num = [](int v) { return v > 0 ? std::to_string(v) : std::string(); };
        play("machine-decorate.script", {{"GLAZE", num(d.glaze)},
                                         {"DRIZZLE", num(d.drizzle)},
                                         {"SPRINKLES", num(d.sprinkles)}});
        const Donut m = made();
        EXPECT_EQ(m.glaze, d.glaze);
        EXPECT_EQ(m.drizzle, d.drizzle);
        EXPECT_EQ(m.sprinkles, d.sprinkles);
        play(toOrder ? "machine-compare.script" : "machine-next.script");
        return m;
    }
    // The level is over: the next button waits and both donuts were captured with their glaze.
    void expectLevelEnd(const Donut& first, const Donut& second) {
        ASSERT_NE(machine(), nullptr);
        EXPECT_EQ(machine()->getDonutNumber(), 3);
        EXPECT_TRUE(VexoButtonLayer::getInstance()->getNextButton()->isVisible());
        donut::ScriptDriver driver(&host_);
        EXPECT_EQ(driver.run("shot machine-level-end.png\n", "end"), 0);
        const Donut donuts[] = {first, second};
        engine::RenderTexture* pictures[] = {data()->getSaveTianTianQuan1(),
                                             data()->getSaveTianTianQuan2()};
        for (int k = 0; k < 2; ++k) {
            ASSERT_NE(pictures[k], nullptr) << "donut " << k + 1;
            engine::RefPtr<engine::Image> image(pictures[k]->newImage());
            ASSERT_NE(image.get(), nullptr);
            image->saveToFile("captured-donut-" + std::to_string(k + 1) + ".png");
            EXPECT_EQ(glazeSeen(*image, donuts[k].shape, donuts[k].yanSe), donuts[k].glaze)
                << "donut " << k + 1;
        }
    }
    static int points() { return AchievementManager::getInstance()->getAchievementNum(); }
    static int savedPoints() {
        return engine::SettingsStore::getInstance()->getIntegerForKey("achievementNum", -1);
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    fs::path data_, shots_, home_;
    engine::RecordingAudioEngine audio_;
    LevelHost host_;
};

TEST_F(LevelProgram, ToAnOrderBothDonutsMadeExactlyAsOrderedEarnFortyPointsEach) {
    start(2);
    play("machine-front.script");
    play("machine-order.script");
    const Donut first = makeDonut(ordered(), "machine-fry.script", true);
    EXPECT_EQ(points(), 40);
    const Donut second = makeDonut(ordered(), "machine-fry.script", true);
    EXPECT_EQ(points(), 80);
    EXPECT_EQ(savedPoints(), 80);
    expectLevelEnd(first, second);
}

TEST_F(LevelProgram, ToAnOrderAWrongShapeAndNoSprinklesEarnOnlyForWhatAgrees) {
    start(3);
    play("machine-front.script");
    play("machine-order.script");
    // An open shape other than the ordered one, and no sprinkles.
    auto wrong = [](Donut d) {
        d.shape = d.shape == 1 ? 2 : 1;
        d.sprinkles = 0;
        return d;
    };
    const Donut first = makeDonut(wrong(ordered()), "machine-fry.script", true);
    EXPECT_EQ(points(), 20);  // glaze and drizzle
    const Donut second = makeDonut(wrong(ordered()), "machine-fry.script", true);
    EXPECT_EQ(points(), 40);
    EXPECT_EQ(savedPoints(), 40);
    expectLevelEnd(first, second);
}

TEST_F(LevelProgram, WithoutAnOrderThereIsNoComparisonAndTheBurntRingIsThrownAway) {
    start(2);
    play("machine-front.script");
    play("machine-free.script");
    const Donut first = makeDonut({2, 4, 2, 7}, "machine-fry-burnt.script", false);
    const Donut second = makeDonut({1, 6, 6, 11}, "machine-fry.script", false);
    EXPECT_EQ(points(), 0);
    expectLevelEnd(first, second);
}

}  // namespace
