#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Image;
class SdlDevice;
class SdlTextRasterizer;

struct SdlPlatformOptions {
    // Headless: SDL's offscreen video driver (no display needed), OpenGL ES 2 or OpenGL on Mesa,
    // the software rasterizer as a last resort; frames are drawn only when pixels are needed.
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title = "Donut";
};

// The window (or the headless surface), its renderer and drawing device, the text rasterizer
// and the texture cache, installed on the frame driver and the media nodes. One at a time.
class SdlPlatform {
  public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False (one log line) when SDL, the window or every renderer fails.
    bool init(const SdlPlatformOptions& options);
    void shutdown();

    bool isHeadless() const { return options_.headless; }
    SdlDevice* device() const { return device_.get(); }
    TextureCache& textures() { return textures_; }
    // "opengles2", "opengl" or "software".
    const std::string& rendererName() const { return rendererName_; }

    // Draws the running scene into the window; windowed, also shows it.
    void renderFrame();
    // Waits until everything drawn so far is done (one pixel read back): a headless run that
    // draws every frame without showing it keeps no work piled up.
    void finishDrawing();
    // Draws a fresh frame and copies what the window shows into `out` (RGBA, rows top first).
    bool capture(Image* out);

    // Handles the pending SDL events; false once the window asks to close. Background and
    // foreground stop and start the frame driver's animation and call `onBackground(bool)`, each
    // once per change (restoring a window that was only maximised is no return from the
    // background).
    bool pumpEvents();
    void setBackgroundCallback(std::function<void(bool background)> cb) {
        onBackground_ = std::move(cb);
    }
    // While set, the input events go to `sink` instead of the frame driver (a recorder that
    // hands them on itself).
    void setInputSink(std::function<void(const InputEvent&)> sink) { inputSink_ = std::move(sink); }
    // Windowed frame loop: real time measured on the wall clock, one frame a frame interval,
    // until the window closes or `stop()` returns true; `beforeFrame` (when set) runs just
    // before each frame. It is windowedTurn() in a loop that sleeps for the wait it is told.
    void runWindowed(const std::function<bool()>& stop,
                     const std::function<void()>& beforeFrame = {});
    // One turn of the windowed frame loop, for a loop that is not ours (the browser's animation
    // frames): handles the pending events, then steps the frame driver by one frame interval
    // when the wall clock owes one (`beforeFrame` first). `waitSeconds` says how long until the
    // next frame is due (0 when one may be). False once the window asks to close.
    bool windowedTurn(const std::function<void()>& beforeFrame, double* waitSeconds);

  private:
    SdlPlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* softwareSurface_ = nullptr;
    std::unique_ptr<SdlDevice> device_;
    std::unique_ptr<SdlTextRasterizer> text_;
    TextureCache textures_;
    std::string rendererName_;
    std::function<void(bool)> onBackground_;
    std::function<void(const InputEvent&)> inputSink_;
    bool videoStarted_ = false;
    bool inBackground_ = false;
    // The windowed loop's clock: the counter at the last turn, and the seconds owed to frames.
    Uint64 lastTurn_ = 0;
    double owed_ = 0;
};

}  // namespace engine
