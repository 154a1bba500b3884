/*
 * Plays levels of the game headless for tests and judges the result from its state and its pixels.
 * The fixture sets up a platform, a data folder and a recording audio engine, then start()
 * launches the game. Scripts are read, their placeholders filled in, and run by a driver that
 * steps frames and takes pictures through the host. The pixel helpers work on captured images and
 * tell a donut's glaze by comparing colours with the pictures of the asset pack. SetUp() has to
 * come before start(), and start() before any script, since scripts act on the running scene.
 */
#include "tests/app/support/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/donut/NodePath.h"
#include "app/donut/StateDump.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/make/MakeView.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"

namespace levelrun {

namespace fs = std::filesystem;

std::string readScript(const std::string& name) {
    std::vector<uint8_t> bytes;
    engine::AssetPaths::readFile(std::string(DONUT_SCRIPTS) + "/" + name, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Replaces each ${NAME} line by line. An empty value removes the whole line, so a script leaves
// out an optional step by itself. Every line kept ends in a newline, even if the text's last one
// had none.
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
            // The search starts again from the front of the line after each replacement, so a
            // value must not contain its own placeholder or the loop would never end.
            for (size_t at = line.find(key); at != std::string::npos; at = line.find(key)) {
                // A comment line survives an empty value and shows "-" in its place. Only a line
                // whose very first character is # counts as a comment; an indented one is dropped
                // like a command.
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

void LevelHost::runFrames(long long n) {
    engine::Director* director = engine::Director::getInstance();
    // Each step gets the fixed animation interval and not measured time, so a run's game time
    // depends on the frame count alone. A count of zero or less runs nothing.
    for (long long i = 0; i < n; ++i)
        director->step(director->getAnimationInterval());
}

bool LevelHost::screenshot(std::vector<uint8_t>* png, std::string* error) {
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!platform->capture(image.get()) || !image->encodePng(png)) {
        *error = "the window cannot be read";
        return false;
    }
    return true;
}

std::string LevelHost::stateJson() {
    return donut::dumpStateJson(engine::Director::getInstance()->getRunningScene());
}

std::vector<std::pair<const engine::Texture*, std::string>> LevelHost::pictureNames() {
    return donut::capturePictureNames();
}

namespace {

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
    // Gives an index from 0 to 4095, red in the highest bits: (255, 128, 0) becomes 15, 8, 0 and
    // so 15 * 256 + 8 * 16 + 0 = 3968.
    return (px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4);
}

// The 4-bit colours of the opaque pixels of `picture`.
std::vector<bool> palette(const engine::Image& picture) {
    // One flag for each value bin() can return, 16 * 16 * 16 of them.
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
    // The box starts inside out, so the first opaque pixel sets all four sides. With no opaque
    // pixel it stays that way, the loops below do not run and the band is empty.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] > 200) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    // The band holds pointers into the picture's own pixels, so it must not outlive the picture.
    std::vector<const uint8_t*> band;
    const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
    const float rx = (x1 - x0) / 2.0f, ry = (y1 - y0) / 2.0f;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Measured in the donut's own ellipse: a boxed donut is drawn wider than high.
            const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
            // With a box from x = 100 to 300 the centre is 200 and the radius 100: on the middle
            // row, x = 250 gives 0.5 and is kept, while x = 210 gives 0.1 and x = 290 gives 0.9,
            // and both are left out.
            if (d >= 0.4f && d <= 0.7f && at(x, y)[3] > 200)
                band.push_back(at(x, y));
        }
    }
    return band;
}

}  // namespace

// Counts, for each of the eight glaze pictures, the band's pixels whose colour occurs in that
// picture, and returns the number of the one with the most. The result is 0 if no glaze has enough
// pixels and -1 if a picture of the pack cannot be loaded.
int glazeSeen(const engine::Image& capture, int shape, int yanSe) {
    const std::vector<const uint8_t*> band = glazeBand(capture);
    const std::string base = "dount/JQ/ZScaozuo/" + std::to_string(shape);
    const engine::RefPtr<engine::Image> ring =
        packPicture(base + "/3/tianquan_" + std::to_string(yanSe) + ".png");
    if (!ring)
        return -1;
    // Colours that also occur in the ring's own picture are not counted below, because bare dough
    // would otherwise speak for any glaze that shares a shade with it.
    const std::vector<bool> dough = palette(*ring);
    int best = 0;
    // A glaze needs at least 1000 matching pixels to win, so a few stray ones still give 0. On a
    // tie the lower number stays, since a later glaze must have strictly more.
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

engine::RefPtr<engine::Image> columns(const engine::Image& image, int x0, int x1) {
    x0 = std::clamp(x0, 0, image.getWidth());
    // The right edge is held at or beyond the left one, so a reversed range or one outside the
    // image becomes an empty range and not a negative width.
    x1 = std::clamp(x1, x0, image.getWidth());
    const int w = x1 - x0, h = image.getHeight();
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        std::copy_n(image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x0)) * 4,
                    size_t(w) * 4, pixels.data() + size_t(y) * size_t(w) * 4);
    }
    engine::RefPtr<engine::Image> out(engine::Image::create());
    // For an empty range the returned image is a created one that was never given pixels.
    if (w > 0)
        out->initWithRgba(w, h, pixels.data());
    return out;
}

// Finds the stretches of neighbouring columns that hold an opaque pixel, as half-open ranges from
// left to right. Opaque columns 2, 3, 4 and 7 give {2, 5} and {7, 8}.
std::vector<std::pair<int, int>> opaqueColumnRuns(const engine::Image& image) {
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<bool> used(size_t(w), false);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.getData() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            used[size_t(x)] = used[size_t(x)] || row[size_t(x) * 4 + 3] > 200;
    }
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < w; ++x) {
        if (!used[size_t(x)])
            continue;
        // The last run's end is the column just after it, so a run continues exactly when that end
        // equals x.
        if (runs.empty() || runs.back().second != x)
            runs.emplace_back(x, x + 1);
        else
            runs.back().second = x + 1;
    }
    return runs;
}

std::array<double, 3> meanColour(const engine::Image& image) {
    std::array<double, 3> sum{0, 0, 0};
    size_t count = 0;
    const uint8_t* p = image.getData();
    for (size_t i = 0; i + 3 < image.getDataSize(); i += 4) {
        if (p[i + 3] <= 200)
            continue;
        for (size_t c = 0; c < 3; ++c)
            sum[c] += p[i + c];
        ++count;
    }
    // With no opaque pixel each channel is -1, which no real mean from 0 to 255 can be.
    for (double& channel : sum)
        channel = count ? channel / double(count) : -1.0;
    return sum;
}

void LevelRunTest::SetUp() {
    GameReset::resetAll();
    // The program's platform, headless at 1080 x 1920 (after the reset, which forgets the drawing
    // device).
    platform_ = std::make_unique<engine::SdlPlatform>();
    engine::SdlPlatformOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = windowHeight();
    ASSERT_TRUE(platform_->init(options)) << "no headless SDL renderer";
    if (const char* notch = std::getenv("DONUT_SAFE_TOP")) {
        // The rectangle starts at the bottom, so the notch comes off the top: 100 on a 1920 window
        // leaves a height of 1820. The minimum keeps the height from going below zero when the
        // notch is larger than the window.
        const float h = float(options.height);
        engine::Director::getInstance()->setSafeAreaRect(
            engine::Rect(0, 0, float(options.width), h - std::min(float(std::atoi(notch)), h)));
    }
    host_.platform = platform_.get();
    engine::Log::setLevel(engine::LogLevel::Error);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = folder_.path();
    // Has to be noted before the first shootInto(), which changes the working directory that
    // TearDown() restores.
    home_ = fs::current_path();
    shootInto(data_);
    // Each test gets a subfolder of its own name for its pictures, while settings and written
    // files stay under data_. The working directory is already data_ here, so a relative path in
    // the variable is resolved from there.
    if (const char* keep = std::getenv("DONUT_SHOT_DIR"))
        shootInto(fs::path(keep) / info->name());

    engine::AudioEngine::setCurrent(&audio_);
    engine::AssetPaths::setRoot(DONUT_ASSETS);
    engine::SettingsStore::getInstance()->open((data_ / "data").string());
    engine::FileUtils::getInstance()->setWritablePath((data_ / "data").string());
    VexoWebService::setBaseUrl("");
}

int LevelRunTest::windowHeight() const {
    // The screenshot scripts play the same levels on a taller screen and below a notch.
    const char* height = std::getenv("DONUT_WINDOW_HEIGHT");
    return height ? std::atoi(height) : 1920;
}

void LevelRunTest::TearDown() {
    engine::PngWriter::finishAll();
    // The game is reset while the platform still exists, and the platform goes after it.
    GameReset::resetAll();
    platform_.reset();
    engine::AutoreleasePool::current().drain();
    // The working directory belongs to the whole process; without this the next test would take
    // this test's folder for its home_.
    fs::current_path(home_);
}

void LevelRunTest::shootInto(const fs::path& folder) {
    // The folder must exist before it can become the working directory, or the change throws.
    fs::create_directories(folder);
    fs::current_path(folder);  // the scripts' shots are bare file names
    shots_ = folder;
}

void LevelRunTest::start(int seed) {
    // Seeding comes before the launch, so random numbers drawn with std::rand while the game
    // starts follow the seed too.
    std::srand(static_cast<unsigned>(seed));
    VexoMain::applicationDidFinishLaunching();
}

// Each script gets a new driver, but the game goes on from where the last script left it. A script
// that fails marks the test as failed without stopping it.
void LevelRunTest::play(const std::string& name, const std::map<std::string, std::string>& values) {
    donut::ScriptDriver driver(&host_);
    EXPECT_EQ(driver.run(fill(readScript(name), values), name), 0) << name;
}

donut::ScriptReply LevelRunTest::command(const std::string& line) {
    donut::ScriptDriver driver(&host_);
    donut::ScriptReply reply = driver.execute(donut::splitScriptLine(line));
    EXPECT_TRUE(reply.ok) << line << ": " << reply.error;
    return reply;
}

engine::JsonDocument LevelRunTest::state() {
    engine::JsonDocument doc = engine::JsonDocument::parse(command("state -").json);
    EXPECT_TRUE(doc.ok()) << doc.error();
    return doc;
}

engine::JsonDocument LevelRunTest::find(const std::string& path) {
    engine::JsonDocument doc = engine::JsonDocument::parse(command("find " + path).json);
    EXPECT_TRUE(doc.ok()) << doc.error();
    return doc;
}

// Returns the live node of the running scene, unlike find(), which gives a JSON description. The
// caller does not own it.
engine::Node* LevelRunTest::node(const std::string& path) {
    donut::NodePath parsed;
    std::string error;
    EXPECT_TRUE(parsed.parse(path, &error)) << error;
    return parsed.find(engine::Director::getInstance()->getRunningScene());
}

VexoData* LevelRunTest::data() {
    return VexoData::getInstance();
}

MakeView* LevelRunTest::machine() {
    // Null when the main layer's current view is of another class, so callers check it before use.
    return dynamic_cast<MakeView*>(VexoMainLayer::getInstance()->getUINode());
}

Donut LevelRunTest::ordered() {
    // The values go in by position and must keep the same order as in made(). The fifth, yanSe, is
    // not set from the order, so it should not be compared with that of a made donut.
    return {data()->getXuQiuTianQuanYangShi(), data()->getXuQiuTianQuanJiang(),
            data()->getXuQiuTianQuanCaiLiao1(), data()->getXuQiuTianQuanCaiLiao2()};
}

Donut LevelRunTest::made() {
    return {data()->getTianQuanYangShi(), data()->getTianQuanJiang(), data()->getTianQuanCaiLiao1(),
            data()->getTianQuanCaiLiao2(), data()->getTianQuanYanSe()};
}

// Takes one donut through dough, mold, fryer and decoration, checking after each of the first
// three scripts that the machine has reached the next step. The fryer's script is the caller's
// choice, and toOrder picks the closing one.
Donut LevelRunTest::makeDonut(const Donut& d, const char* fryer, bool toOrder) {
    play("machine-dough.script");
    EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_MOLD);
    play("machine-mold.script", {{"SHAPE", std::to_string(d.shape)}});
    EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_FRY);
    EXPECT_EQ(data()->getTianQuanYangShi(), d.shape);
    play(fryer);
    EXPECT_TRUE(machine() && machine()->getStep() == MAKE_STEP_DECORATE);
    // Zero becomes an empty text, and fill() then drops the script lines that use it: a donut with
    // drizzle 0 is decorated without the drizzle commands.
    auto num = [](int v) { return v > 0 ? std::to_string(v) : std::string(); };
    play("machine-decorate.script",
         {{"GLAZE", num(d.glaze)}, {"DRIZZLE", num(d.drizzle)}, {"SPRINKLES", num(d.sprinkles)}});
    // Read before the closing script, so the result describes this donut whatever that script
    // changes. It also carries the yanSe that expectLevelEnd() needs.
    const Donut m = made();
    EXPECT_EQ(m.glaze, d.glaze);
    EXPECT_EQ(m.drizzle, d.drizzle);
    EXPECT_EQ(m.sprinkles, d.sprinkles);
    play(toOrder ? "machine-compare.script" : "machine-next.script");
    return m;
}

// Expects the donuts as makeDonut() returned them, in the order they were made, because the first
// is checked against the first saved picture and the second against the other.
void LevelRunTest::expectLevelEnd(const Donut& first, const Donut& second) {
    ASSERT_NE(machine(), nullptr);
    EXPECT_EQ(machine()->getDonutNumber(), 3);
    EXPECT_TRUE(VexoButtonLayer::getInstance()->getNextButton()->isVisible());
    command("shot machine-level-end.png");
    const Donut donuts[] = {first, second};
    engine::RenderTexture* pictures[] = {data()->getSaveTianTianQuan1(),
                                         data()->getSaveTianTianQuan2()};
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(pictures[k], nullptr) << "donut " << k + 1;
        engine::RefPtr<engine::Image> image(pictures[k]->newImage());
        ASSERT_NE(image.get(), nullptr);
        // Saved before the check, under a bare name that lands in the current shots folder, so a
        // picture with the wrong glaze can be looked at.
        image->saveToFile("captured-donut-" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(glazeSeen(*image, donuts[k].shape, donuts[k].yanSe), donuts[k].glaze)
            << "donut " << k + 1;
    }
}

int LevelRunTest::points() {
    return AchievementManager::getInstance()->getAchievementNum();
}

int LevelRunTest::savedPoints() {
    // The default of -1 tells a count that was never stored from a stored 0.
    return engine::SettingsStore::getInstance()->getIntegerForKey("achievementNum", -1);
}

}  // namespace levelrun
