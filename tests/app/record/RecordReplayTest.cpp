// A play recorded the way the window records it (SDL's mouse and key events through the
// platform's event translation into the recorder, frames run as the window runs them), then the
// recorded script replayed headless from a fresh start with the same seed: the game ends in the
// same state, field by field.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/donut/NodePath.h"
#include "app/donut/ScriptDriver.h"
#include "app/donut/StateDump.h"
#include "app/donut/record/InputRecorder.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/PngWriter.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoMain.h"
#include "game/promo/VexoWebService.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::JsonValue;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr unsigned kSeed = 4;

// Frames for the script driver, as a headless run gives them.
class FramesHost : public donut::ScriptHost {
  public:
    void runFrames(long long n) override {
        engine::Director* director = engine::Director::getInstance();
        for (long long i = 0; i < n; ++i)
            director->step(director->getAnimationInterval());
    }
    bool screenshot(std::vector<uint8_t>*, std::string* error) override {
        *error = "no pictures here";
        return false;
    }
    std::string stateJson() override {
        return donut::dumpStateJson(engine::Director::getInstance()->getRunningScene());
    }
};

// Every member where `a` and `b` differ, as "path: a vs b".
void differences(const JsonValue& a, const JsonValue& b, const std::string& path,
                 std::vector<std::string>* out) {
    if (a.isObject() && b.isObject() && a.keys() == b.keys()) {
        for (const std::string& key : a.keys())
            differences(a[key], b[key], path + "/" + key, out);
    } else if (a.isArray() && b.isArray() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            differences(a[i], b[i], path + "/" + std::to_string(i), out);
    } else if (a.dump() != b.dump()) {
        out->push_back(path + ": " + a.dump() + " vs " + b.dump());
    }
}

class RecordReplay : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setLevel(engine::LogLevel::Error); }
    void TearDown() override { stopGame(); }

    // A first start of the game on the program's headless platform.
    void startGame(const std::string& dataDir) {
        GameReset::resetAll();
        platform_ = std::make_unique<engine::SdlPlatform>();
        engine::SdlPlatformOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(platform_->init(options)) << "no headless SDL renderer";
        engine::AudioEngine::setCurrent(&audio_);
        engine::AssetPaths::setRoot(DONUT_ASSETS);
        engine::SettingsStore::getInstance()->open(dataDir);
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        VexoWebService::setBaseUrl("");
        std::srand(kSeed);
        VexoMain::applicationDidFinishLaunching();
    }
    void stopGame() {
        engine::PngWriter::finishAll();
        GameReset::resetAll();
        platform_.reset();
        engine::AudioEngine::setCurrent(nullptr);
        engine::AutoreleasePool::current().drain();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // The window's loop for one frame: SDL's events through the platform into the recorder, the
    // recorder's event for this frame, the frame.
    void windowFrame() {
        platform_->pumpEvents();
        recorder_.beforeFrame(director()->getTotalFrames() + 1);
        director()->step(director()->getAnimationInterval());
    }
    void windowSeconds(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            windowFrame();
    }

    // SDL's mouse at a window point (origin bottom-left, as the game counts).
    static void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        const int column = int(x), row = kHeight - 1 - int(y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = column;
            e.motion.y = row;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = column;
            e.button.y = row;
        }
        SDL_PushEvent(&e);
    }
    static void escape(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
    // The centre of the first node at `path` on screen.
    static engine::Vec2 centre(const std::string& path) {
        donut::NodePath p;
        std::string error;
        EXPECT_TRUE(p.parse(path, &error)) << error;
        engine::Node* node = p.find(director()->getRunningScene());
        EXPECT_NE(node, nullptr) << path;
        if (!node)
            return engine::Vec2(0, 0);
        const engine::Rect box = donut::worldBoundingBox(node);
        return engine::Vec2(box.getMidX(), box.getMidY());
    }
    // A click as a mouse gives it: down and up within one frame.
    void click(const std::string& path) {
        const engine::Vec2 at = centre(path);
        mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        windowSeconds(0.3);
    }
    // A drag with several motions a frame.
    void drag(const std::string& from, const std::string& to, int frames) {
        const engine::Vec2 a = centre(from), b = centre(to);
        mouse(SDL_MOUSEBUTTONDOWN, a.x, a.y);
        windowFrame();
        for (int f = 1; f <= frames; ++f) {
            for (int k = 1; k <= 3; ++k) {
                const float t = (float(f - 1) + float(k) / 3.0f) / float(frames);
                mouse(SDL_MOUSEMOTION, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            }
            windowFrame();
        }
        mouse(SDL_MOUSEBUTTONUP, b.x, b.y);
        windowSeconds(0.3);
    }

    std::unique_ptr<engine::SdlPlatform> platform_;
    engine::RecordingAudioEngine audio_;
    donut::InputRecorder recorder_;
};

TEST_F(RecordReplay, TheRecordedScriptReplaysToTheSameState) {
    testsupport::TempFolder recorded, replayed;
    startGame(recorded.file("data"));
    platform_->setInputSink([this](const engine::InputEvent& e) { recorder_.onInput(e); });
    windowSeconds(1);
    click("**/di/agree");
    windowSeconds(5);
    click("**/start");
    windowSeconds(3.5);
    click("**/model#2");
    click("**/sure");
    windowSeconds(5);
    // The back key opens the exit dialog; its close button shuts it.
    escape(SDL_KEYDOWN);
    windowFrame();
    escape(SDL_KEYUP);
    windowSeconds(1);
    click("**/tuichu_view/**/close");
    windowSeconds(1);
    click("**/make_view/root/jiqi1");
    windowSeconds(1.5);
    drag("**/roumian_tool_view/**/tool1/mianfen", "**/roumian_view/root/wan", 12);
    windowSeconds(3);
    drag("**/roumian_tool_view/**/tool2/niunai", "**/roumian_view/root/wan", 12);
    windowSeconds(3);
    const std::string endState = donut::dumpStateJson(director()->getRunningScene());
    const std::string script = recorder_.finish(director()->getTotalFrames());
    platform_->setInputSink({});
    stopGame();

    // What the game saw was played: the dough station took flour and milk.
    const engine::JsonDocument end = engine::JsonDocument::parse(endState);
    ASSERT_TRUE(end.ok());
    EXPECT_EQ(end.root()["station"]["class"].asString(), "MakeRouMianView");
    EXPECT_EQ(end.root()["station"]["step"].asInt(), 4);
    EXPECT_NE(script.find("\nback\n"), std::string::npos) << script;

    startGame(replayed.file("data"));
    FramesHost host;
    donut::ScriptDriver driver(&host);
    ASSERT_EQ(driver.run(script, "recorded"), 0) << script;
    const engine::JsonDocument again =
        engine::JsonDocument::parse(donut::dumpStateJson(director()->getRunningScene()));
    ASSERT_TRUE(again.ok());
    std::vector<std::string> diff;
    differences(end.root(), again.root(), "", &diff);
    EXPECT_TRUE(diff.empty()) << ::testing::PrintToString(diff) << "\n" << script;
}

}  // namespace
