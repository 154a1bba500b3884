// The game program: windowed or headless, optionally driven by a script (see docs/program.md).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "app/donut/AssetCheck.h"
#include "app/donut/DemoScene.h"
#include "app/donut/FrameLoop.h"
#include "app/donut/FramePacer.h"
#include "app/donut/HandOffHost.h"
#include "app/donut/LineWriter.h"
#include "app/donut/OutputFile.h"
#include "app/donut/ProgramOptions.h"
#include "app/donut/ScriptDriver.h"
#include "app/donut/ScriptFile.h"
#include "app/donut/StateDump.h"
#include "app/donut/TemporaryFolder.h"
#include "app/donut/autoplay/Autoplay.h"
#include "app/donut/monkey/Monkey.h"
#include "app/donut/profile/ProfileRun.h"
#include "app/donut/record/InputRecorder.h"
#include "app/donut/video/VideoEncoder.h"
#include "app/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/MonotonicClock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ProcessMemory.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/audio/GestureGateAudioEngine.h"
#include "engine/audio/web/BrowserAudioUnlock.h"
#include "engine/audio/web/WebAudioEngine.h"
#include "engine/settings/web/BrowserSettingsSync.h"
#include "game/host/web/WebHost.h"
#endif
#include "game/frame/VexoMain.h"
#include "game/host/APPListManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_signals = 0;  // how many have come

void onSignal(int signal) {
    g_stop = 1;
    g_signal = signal;
    g_signals = g_signals + 1;
}

// Frames for the script driver: fixed steps of the frame interval; windowed they are drawn and
// shown, headless only when a shot asks for pixels. Every frame first looks whether the game
// has stopped, so a signal ends even a long wait within a frame.
class ProgramHost : public donut::ScriptHost {
  public:
    ProgramHost(engine::SdlPlatform* platform, bool realtime, bool paced)
        : platform_(platform), realtime_(realtime), paced_(paced), pacer_(&platform->textures()) {}

    // Called after every frame (the video's frames).
    void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // While set, every frame runs measured through it (--profile).
    void setProfile(donut::ProfileRun* profile) { profile_ = profile; }

    void runFrames(long long n) override {
        engine::Director* director = engine::Director::getInstance();
        const float dt = director->getAnimationInterval();
        for (long long i = 0; i < n && !g_stop; ++i) {
            if (!platform_->isHeadless() && !platform_->pumpEvents())
                g_stop = 1;
            if (realtime_)
                pace(dt);
            const int64_t start = engine::MonotonicClock::nowNanos();
            if (profile_)
                profile_->frame(dt);
            else
                director->step(dt);
            if (afterFrame_)
                afterFrame_();
            if (paced_)
                pacer_.afterFrame(start, dt);
        }
    }

    bool screenshot(std::vector<uint8_t>* png, std::string* error) override {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        if (!platform_->capture(image.get())) {
            *error = "the window cannot be read";
            return false;
        }
        if (!image->encodePng(png)) {
            *error = "the picture cannot be encoded";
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

    bool stopped() const override { return g_stop != 0; }

    // Waiting for a command: the window goes on answering (and may be closed).
    void idle() override {
        if (!platform_->isHeadless() && !platform_->pumpEvents())
            g_stop = 1;
    }

    // --paced: one line on how much of the run went to the decode-ahead.
    void logPacing() const {
        if (paced_)
            ENGINE_LOG_INFO("donut: paced: %lld of %lld frames gave %.3f s to the decode-ahead",
                            pacer_.framesWaited(), pacer_.frames(), pacer_.secondsWaited());
    }

  private:
    // Waits until the next frame is due on the wall clock.
    void pace(float dt) {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        if (next_ == 0)
            next_ = SDL_GetPerformanceCounter();
        next_ += Uint64(double(dt) * double(frequency));
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next_ > now)
            SDL_Delay(Uint32((next_ - now) * 1000 / frequency));
        else if (now - next_ > frequency / 4)
            next_ = now;  // far behind: do not race
    }

    engine::SdlPlatform* platform_;
    bool realtime_;
    bool paced_;
    donut::FramePacer pacer_;
    Uint64 next_ = 0;
    std::function<void()> afterFrame_;
    donut::ProfileRun* profile_ = nullptr;
};

// The headless run's video: a picture every second frame (30 a second of virtual time) through
// ffmpeg, each frame waiting at most the frame interval on it.
class VideoRecording {
  public:
    bool start(engine::SdlPlatform* platform, const donut::ProgramOptions& o, std::string* error) {
        platform_ = platform;
        path_ = o.video;
        const int outHeight = 2 * int(std::lround(270.0 * o.height / o.width));
        return encoder_.start(o.width, o.height, kFps, 540, outHeight, o.video, error);
    }
    void afterFrame() {
        engine::Director* director = engine::Director::getInstance();
        if (director->getTotalFrames() % kFramesPerPicture != 0) {
            encoder_.pump();
            return;
        }
        encoder_.addFrame(
            [this](std::vector<uint8_t>* picture) {
                if (!platform_->capture(image_.get()))
                    return false;
                picture->assign(image_->getData(), image_->getData() + image_->getDataSize());
                return true;
            },
            director->getAnimationInterval());
    }
    // Finishes the file; false (with the reason logged) when the video is not whole. A stop
    // signal that comes meanwhile (the first after the run, or a second one) ends ffmpeg.
    bool finish() {
        const std::sig_atomic_t signalsBefore = g_signals;
        ENGINE_LOG_INFO("donut: video \"%s\": the last pictures go to ffmpeg", path_.c_str());
        std::string error;
        const bool ok =
            encoder_.finish(&error, [signalsBefore] { return g_signals != signalsBefore; });
        if (ok) {
            ENGINE_LOG_INFO(
                "donut: video \"%s\": %llu frames (%llu repeated while ffmpeg was "
                "behind)",
                path_.c_str(), static_cast<unsigned long long>(encoder_.frames()),
                static_cast<unsigned long long>(encoder_.repeats()));
        } else {
            ENGINE_LOG_ERROR("donut: video \"%s\": %s", path_.c_str(), error.c_str());
        }
        return ok;
    }

  private:
    static constexpr int kFps = 30;
    static constexpr uint64_t kFramesPerPicture = 2;  // of the 60 frames a second
    engine::SdlPlatform* platform_ = nullptr;
    std::string path_;
    donut::VideoEncoder encoder_;
    engine::RefPtr<engine::Image> image_{engine::Image::create()};
};

#ifndef __EMSCRIPTEN__
// The host of the game on a computer, from the command line.
DesktopHost::Options hostOptions(const donut::ProgramOptions& o) {
    DesktopHost::Options h;
    h.language = o.language;
    const char* lang = std::getenv("LANG");
    h.langEnv = lang ? lang : "";
    h.picturesDir = o.picturesDir;
    h.openLinks = o.openLinks;
    h.hostLogPath = o.hostLog;
    h.onExit = [] { g_stop = 1; };
    return h;
}
#endif

// Starts the game the way a phone's host does once launching has finished.
void startGame(const donut::ProgramOptions& o) {
#ifdef __EMSCRIPTEN__
    // In a browser the data folder is IndexedDB: every write that lands is copied there.
    engine::BrowserSettingsSync::install(engine::SettingsStore::getInstance());
#endif
    engine::SettingsStore::getInstance()->open(o.dataDir);
    engine::FileUtils::getInstance()->setWritablePath(o.dataDir);
    VexoWebService::setBaseUrl(o.serviceUrl);
    // Unless told otherwise, the game itself is installed: it does not advertise itself.
    APPListManager::setAppList(o.hasInstalledApps ? o.installedApps
                                                  : DesktopHost::defaultInstalledApps());
    VexoMain::applicationDidFinishLaunching();
}

// Writes the play-through record's capture `field` as a PNG at `path`; false when it holds none.
bool saveCapture(const std::string& field, const std::string& path) {
    const VexoData* d = VexoData::getInstance();
    engine::RenderTexture* capture = field == "SaveFace"            ? d->getSaveFace()
                                     : field == "SaveTianTianQuan1" ? d->getSaveTianTianQuan1()
                                     : field == "SaveTianTianQuan2" ? d->getSaveTianTianQuan2()
                                                                    : nullptr;
    if (!capture)
        return false;
    engine::RefPtr<engine::Image> image(capture->newImage());
    return image && image->saveToFile(path);
}

// Plays in the window until it closes, recording every touch and key as a script
// (InputRecorder); 0, or 1 when the script cannot be written.
int recordWindowedPlay(engine::SdlPlatform* platform, const donut::ProgramOptions& o) {
    engine::Director* director = engine::Director::getInstance();
    const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    const std::string seed = o.seeded ? " --seed " + std::to_string(o.seed) : "";
    donut::InputRecorder recorder(
        {"Recorded by donut --record" + seed + " in a " + size + " window.",
         "Replay: donut --headless --window " + size + seed +
             " --data-dir DIR --script FILE, with DIR as the recording's data folder was at its",
         "start (a fresh folder for a first start)."});
    platform->setInputSink([&recorder](const engine::InputEvent& e) { recorder.onInput(e); });
    platform->runWindowed([] { return g_stop != 0; },
                          [&] { recorder.beforeFrame(director->getTotalFrames() + 1); });
    platform->setInputSink({});
    const std::string script = recorder.finish(director->getTotalFrames());
    std::string error;
    if (!donut::writeOutputFile(o.record, script, &error)) {
        std::fprintf(stderr, "donut: --record: %s\n", error.c_str());
        return 1;
    }
    ENGINE_LOG_INFO("donut: recorded %llu frames into \"%s\"",
                    static_cast<unsigned long long>(director->getTotalFrames()), o.record.c_str());
    return 0;
}

// True when SDL ended up with a driver that draws nowhere a person can see.
bool drawsOffScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // Before any picture is made: the pictures a change of screen lets go leave the process.
    engine::ProcessMemory::returnLargeBlocksAtOnce();
    donut::ProgramOptions options;
    std::string error;
    if (!donut::parseProgramOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "donut: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(donut::programUsage(), stdout);
        return 0;
    }
    options.finish();
    if (donut::kFramesFromThePage) {
        // The page runs windowed play and the bot; what waits on its own loop needs a computer.
        const char* needsLoop = options.headless          ? "--headless"
                                : !options.script.empty() ? "--script"
                                : options.monkey > 0      ? "--monkey"
                                : !options.record.empty() ? "--record"
                                : !options.video.empty()  ? "--video"
                                : options.realtime        ? "--realtime"
                                : options.paced           ? "--paced"
                                                          : nullptr;
        if (needsLoop) {
            std::fprintf(stderr,
                         "donut: %s needs a computer; a page plays windowed or --autoplay\n",
                         needsLoop);
            return 2;
        }
    }
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::parseLevel(options.logLevel, &level);
    engine::Log::setLevel(level);
    if (options.seeded)
        std::srand(options.seed);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    // A run that plays by itself keeps its settings in a folder of its own, removed when main
    // returns: at the end, after an error and after a stop signal alike.
    donut::TemporaryFolder temporaryData;
    if (options.temporaryDataDir) {
        if (!temporaryData.make("donut-data", &error)) {
            std::fprintf(stderr, "donut: %s\n", error.c_str());
            return 1;
        }
        options.dataDir = temporaryData.path();
    }

    // Everything that can be told before anything starts: the script and the asset folder.
    const bool interactive = options.script == "-";
    std::string scriptText;
    if (!interactive && !options.script.empty() &&
        !donut::readScriptFile(options.script, &scriptText, &error)) {
        std::fprintf(stderr, "script %s: cannot be read (%s)\n", options.script.c_str(),
                     error.c_str());
        return 1;
    }
    if (!options.record.empty() && (!donut::checkOutputPath(options.record, &error) ||
                                    !donut::checkOutputFolder(options.record, &error))) {
        std::fprintf(stderr, "donut: --record: %s\n", error.c_str());
        return 1;
    }
    if (!options.video.empty() && (!donut::checkOutputPath(options.video, &error) ||
                                   !donut::checkOutputFolder(options.video, &error))) {
        // Refused before anything plays: ffmpeg would block on a named pipe for good, and a
        // file it cannot make would fail only at the end.
        std::fprintf(stderr, "donut: --video: %s\n", error.c_str());
        return 2;
    }
    if (!options.profile.empty() && (!donut::checkOutputPath(options.profile, &error) ||
                                     !donut::checkOutputFolder(options.profile, &error))) {
        std::fprintf(stderr, "donut: --profile: %s\n", error.c_str());
        return 1;
    }
    // A pack that lacks what a screen needs ends the start, not a level halfway through.
    if (!options.demo && !donut::checkGameAssets(options.assets, &error)) {
        std::fprintf(stderr, "donut: %s\n", error.c_str());
        return 2;
    }
    int replyFd = STDOUT_FILENO;
    if (interactive || options.autoplay || options.monkey > 0) {
        // Standard output carries the replies alone: whatever else writes to it (a library's
        // message) goes to standard error instead. A client that goes away ends the run.
        replyFd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        std::signal(SIGPIPE, SIG_IGN);
    }

    if (options.headless && !std::getenv("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::AssetPaths::setRoot(options.assets);

    engine::SdlPlatform platform;
    engine::SdlPlatformOptions popts;
    popts.title = options.demo ? "Donut" : "My Game";
    popts.headless = options.headless;
    popts.width = options.width;
    popts.height = options.height;
    if (!platform.init(popts)) {
        std::fprintf(stderr, "donut: no %s video (see the log above)\n",
                     options.headless ? "headless" : "window");
        return 1;
    }
    if (!options.headless && drawsOffScreen()) {
        platform.shutdown();
        std::fprintf(stderr,
                     "donut: no display to open a window on (neither $DISPLAY nor "
                     "$WAYLAND_DISPLAY reaches one); run with --headless (./run does that by "
                     "itself without a display: it plays the front screens headless)\n");
        return 1;
    }
    ENGINE_LOG_INFO("donut: %s %d x %d on the %s renderer; assets \"%s\", data \"%s\"%s",
                    options.headless ? "headless" : "window", options.width, options.height,
                    platform.rendererName().c_str(), options.assets.c_str(),
                    options.dataDir.c_str(),
                    options.temporaryDataDir ? " (temporary, removed at the end)" : "");
    engine::Director* director = engine::Director::getInstance();
    if (options.safeTop > 0) {
        const float w = float(options.width), h = float(options.height);
        const float top = std::min(float(options.safeTop), h);
        director->setSafeAreaRect(engine::Rect(0, 0, w, h - top));
    }
#ifdef __EMSCRIPTEN__
    // The browser's own sound (Web Audio): SDL's audio is never started in the page. The
    // browser keeps the page silent until the player's first gesture: plays before it are
    // dropped. The host is the page's (links in new tabs, screenshots as downloads).
    engine::WebAudioEngine audio;
    engine::GestureGateAudioEngine gate(&audio);
    engine::BrowserAudioUnlock::install(&gate);
    engine::AudioEngine::setCurrent(&gate);
    WebHost webHost(WebHost::Options{[] { g_stop = 1; }, options.language});
    VexoSDKManager::setBackend(&webHost);
#else
    engine::SdlMixerAudioEngine audio;
    audio.open();
    engine::AudioEngine::setCurrent(&audio);
    DesktopHost desktopHost(hostOptions(options));
    VexoSDKManager::setBackend(&desktopHost);
#endif
    platform.setBackgroundCallback([&audio](bool background) {
        if (background) {
            audio.pauseAll();
            VexoMain::applicationDidEnterBackground();
        } else {
            audio.resumeAll();
            VexoMain::applicationWillEnterForeground();
        }
    });

    if (options.demo)
        director->runWithScene(donut::buildDemoScene());
    else
        startGame(options);

    int status = 0;
    ProgramHost host(&platform, options.realtime, options.paced);
    VideoRecording video;
    bool recording = !options.video.empty();
    if (recording && !video.start(&platform, options, &error)) {
        // Nothing is played, and the game started above is put away as at any other end.
        std::fprintf(stderr, "donut: no video: %s\n", error.c_str());
        recording = false;
        status = 1;
    } else if (recording) {
        // ffmpeg going away must not end the game: the write reports it.
        std::signal(SIGPIPE, SIG_IGN);
        host.setAfterFrame([&video] { video.afterFrame(); });
    }
    // The summary lines of autoplay and the monkey: a reader that stops reading them must not
    // keep a stop signal waiting.
    donut::LineWriter summary(
        replyFd, [&host] { return host.stopped(); }, [&host] { host.idle(); });
    // How every run ends, whichever loop ran it.
    auto finish = [&](int result) {
        // Lines still repeating get their counts before the program's own last lines.
        engine::Log::flushRepeats();
        host.logPacing();
        if (g_signal)
            ENGINE_LOG_INFO("donut: ended by signal %d at frame %llu (%.2f s of game time)",
                            int(g_signal),
                            static_cast<unsigned long long>(director->getTotalFrames()),
                            director->getTotalTime());
        if (recording && !video.finish() && result == 0)
            result = 1;
        if (donut::kFramesFromThePage) {
            // The page's end: the frame loop has asked `settled` until the last writes landed,
            // and the runtime ends every worker with the program, so nothing here waits for one
            // (the page's thread may not wait) and nothing is torn down.
            return result;
        }
        engine::PngWriter::finishAll();
        director->reset();
        VexoSDKManager::setBackend(nullptr);
        // The settings' last write lands before the program ends (a signal's stop comes here
        // too).
        engine::SettingsStore::getInstance()->close();
        engine::AudioEngine::setCurrent(nullptr);
        platform.shutdown();
        // Ended by a signal: the shell's usual status for it.
        return g_signal ? 128 + g_signal : result;
    };
    // What a run leaves to finish, asked after without waiting at the end of a frame loop
    // (FrameLoop.h): the PNG writes, and the settings' last write.
    auto settled = [] {
        return engine::PngWriter::pending() == 0 && engine::SettingsStore::getInstance()->settle();
    };
    if (status != 0) {
        // The video could not be started.
    } else if (interactive) {
        donut::ScriptDriver driver(&host);
        status = driver.runInteractive(STDIN_FILENO, replyFd);
        ::close(replyFd);
    } else if (options.autoplay) {
        std::unique_ptr<donut::ProfileRun> profile;
        if (!options.profile.empty()) {
            donut::ProfileRun::Drawing drawing;
            if (!options.noDraw) {
                drawing.submit = [&platform] { platform.renderFrame(); };
                drawing.finish = [&platform] { platform.finishDrawing(); };
            }
            profile =
                std::make_unique<donut::ProfileRun>(drawing, engine::MonotonicClock::nowNanos,
                                                    engine::ProcessMemory::settledResidentKiB);
            host.setProfile(profile.get());
        }
        donut::AutoplayOptions bot;
        bot.model = options.model;
        bot.levels = options.levels;
        bot.mistakes = options.mistakes;
        bot.seed = options.seed;
        bot.shotsDir = options.shotsDir;
        std::error_code made;
        if (!bot.shotsDir.empty())
            std::filesystem::create_directories(bot.shotsDir, made);
        // Where the frame loop is the page's, the bot plays on a worker of its own and hands
        // its frames to the loop (HandOffHost).
        std::unique_ptr<donut::HandOffHost> handOff;
        if (donut::kFramesFromThePage)
            handOff = std::make_unique<donut::HandOffHost>(&host);
        donut::Autoplay autoplay(
            handOff ? static_cast<donut::ScriptHost*>(handOff.get()) : &host, bot,
            [&summary, &profile](const std::string& line) {
                summary.write(line + "\n");
                if (profile)
                    profile->levelEnded();
            },
            saveCapture);
        auto played = [&](int result) {
            if (result != 0)
                std::fprintf(stderr, "autoplay: %s\n", autoplay.error().c_str());
            ::close(replyFd);
            if (profile) {
                host.setProfile(nullptr);
                const std::string report =
                    profile->report(options.width, options.height, platform.rendererName(),
                                    options.realtime ? "realtime"
                                    : options.paced  ? "paced"
                                                     : "none");
                profile.reset();
                if (!donut::writeOutputFile(options.profile, report, &error)) {
                    std::fprintf(stderr, "donut: --profile: %s\n", error.c_str());
                    result = result ? result : 1;
                }
            }
            return result;
        };
        if (handOff) {
            handOff->start([&autoplay] { return autoplay.run(); });
            return donut::runFrameLoop([&](double* wait) { return !g_stop && handOff->turn(wait); },
                                       [&] { return finish(played(handOff->join())); }, settled);
        }
        status = played(autoplay.run());
    } else if (options.monkey > 0) {
        donut::MonkeyOptions chaos;
        chaos.events = options.monkey;
        chaos.seed = options.seed;
        donut::Monkey monkey(&host, chaos);
        status = monkey.run();
        ENGINE_LOG_INFO("monkey: the run is over; its coverage line goes to standard output");
        summary.write(monkey.coverageJson() + "\n");
        if (status != 0)
            std::fprintf(stderr, "monkey: %s\n", monkey.error().c_str());
        ::close(replyFd);
    } else if (!options.script.empty()) {
        donut::ScriptDriver driver(&host);
        status = driver.run(scriptText, options.script);
    } else if (options.headless) {
        // Without a script a headless run goes on until it is interrupted.
        while (!g_stop)
            host.runFrames(1);
    } else if (!options.record.empty()) {
        status = recordWindowedPlay(&platform, options);
    } else {
        // Windowed play: the same turn runs from the computer's loop or the page's animation
        // frames (FrameLoop.h); in the browser this call does not return.
        return donut::runFrameLoop(
            [&platform](double* wait) { return !g_stop && platform.windowedTurn({}, wait); },
            [&finish] { return finish(0); }, settled);
    }
    return finish(status);
}
