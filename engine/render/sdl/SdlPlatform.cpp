/*
 * Brings up an SDL window and renderer, wraps them in the drawing device, and connects device,
 * text rasterizer and texture cache to the frame driver. Each stage of start-up relies on the one
 * before, and shutdown() undoes them in reverse, also serving as the clean-up for a start that
 * fails halfway. In a window, each turn of the loop drains SDL's events, adds the elapsed time to
 * a debt and steps the Director when a whole frame interval is owed. Headless, no drawer is
 * registered, so drawing happens through renderFrame() or capture().
 */
#include "engine/render/sdl/SdlPlatform.h"

#include <dlfcn.h>

#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/render/sdl/SdlInput.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/scene/Scene.h"

namespace engine {

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    shutdown();
}

namespace {

// Keeps the GL libraries that SDL and Mesa load for the headless renderer in memory for the whole
// run: unloading them at shut-down and loading them again per test costs time, and leak checkers
// cannot see into libraries that are gone.
void pinGraphicsLibraries() {
    // Once per process rather than per platform object, so repeated init() calls do not load the
    // libraries again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* libraries[] = {"libEGL.so.1",
                               "libEGL_mesa.so.0",
                               "libGLESv2.so.2",
                               "libGL.so.1",
                               "libGLX_mesa.so.0",
                               "libglapi.so.0",
                               "libgbm.so.1",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
#if defined(__linux__)
    // RTLD_NODELETE keeps a library mapped even after its last dlclose. The result is ignored: a
    // name that is absent on this machine is simply skipped.
    for (const char* name : libraries)
        dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#else
    (void)libraries;  // a browser's WebGL is no library of ours to keep
#endif
}

}  // namespace

bool SdlPlatform::init(const SdlPlatformOptions& options) {
    // Makes a second init() a restart: the old window and renderer go before the members that hold
    // them are overwritten.
    shutdown();
    pinGraphicsLibraries();
    options_ = options;
    // SDL picks its video driver while the subsystem starts, so the hint has to come first.
    if (options.headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_ERROR("video: SDL cannot start (%s)", SDL_GetError());
        return false;
    }
    // Set only after success, so that shutdown() balances exactly one SDL_InitSubSystem with one
    // SDL_QuitSubSystem.
    videoStarted_ = true;
    // The drawing surface: 8 bits a channel with alpha, a 24-bit depth and an 8-bit stencil
    // buffer, no multisampling.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    const Uint32 flags = options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        // Logged before shutdown(), whose own SDL calls could replace the error text.
        ENGINE_LOG_ERROR("video: no window of %d x %d (%s)", options.width, options.height,
                         SDL_GetError());
        shutdown();
        return false;
    }
    const Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                          (options.headless ? 0 : SDL_RENDERER_PRESENTVSYNC);
    const char* drivers[] = {"opengles2", "opengl"};
    // Tries OpenGL ES 2 first, then desktop OpenGL. The hint is read when a renderer is created,
    // so it is set anew for each attempt.
    for (const char* driver : drivers) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (renderer_)
            break;
        ENGINE_LOG_DEBUG("video: no %s renderer (%s)", driver, SDL_GetError());
    }
    if (!renderer_) {
        if (options.headless) {
            // This renderer draws into a surface in memory, not into the window. The surface is
            // kept in a member because it must outlive the renderer.
            softwareSurface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                              SDL_PIXELFORMAT_RGBA32);
            if (softwareSurface_)
                renderer_ = SDL_CreateSoftwareRenderer(softwareSurface_);
        } else {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        ENGINE_LOG_ERROR("video: no renderer at all (%s)", SDL_GetError());
        shutdown();
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name;
    if (rendererName_ == "software")
        ENGINE_LOG_INFO("video: falling back to the software renderer (slow)");
    device_ = std::make_unique<SdlDevice>(renderer_, options.width, options.height);
    GraphicsDevice::setCurrent(device_.get());
    text_ = std::make_unique<SdlTextRasterizer>();
    TextRasterizer::setCurrent(text_.get());
    Director* director = Director::getInstance();
    director->setWinSize(Size(float(options.width), float(options.height)));
    textures_.install();
    // The drawer captures this, so shutdown() has to clear it before the device goes.
    if (!options.headless)
        director->setDrawer([this] { renderFrame(); });
    return true;
}

// May be called repeatedly or after a partial init(): each step checks or resets its own member.
void SdlPlatform::shutdown() {
    Director* director = Director::getInstance();
    // The device exists only once every earlier stage has succeeded, so it tells whether there is
    // anything to detach from the Director. Textures are removed while their device and renderer
    // are still alive.
    if (device_) {
        director->setDrawer(nullptr);
        textures_.uninstall();
        textures_.removeAllTextures();
    }
    text_.reset();
    device_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (softwareSurface_)
        SDL_FreeSurface(softwareSurface_);
    softwareSurface_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    inBackground_ = false;
}

void SdlPlatform::renderFrame() {
    if (!device_)
        return;
    device_->drawScene(Director::getInstance()->getRunningScene(), Color4B(0, 0, 0, 255));
    if (!options_.headless)
        SDL_RenderPresent(renderer_);
}

void SdlPlatform::finishDrawing() {
    if (!renderer_)
        return;
    // One RGBA32 pixel is four bytes, which is also the row pitch passed below. The value is
    // discarded; the read matters because it cannot return before the drawing it depends on is
    // finished.
    Uint8 pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, sizeof pixel);
}

bool SdlPlatform::capture(Image* out) {
    if (!device_)
        return false;
    // Draws without presenting, since the back buffer's contents are undefined after a present.
    device_->drawScene(Director::getInstance()->getRunningScene(), Color4B(0, 0, 0, 255));
    return device_->readPixels(nullptr, out);
}

bool SdlPlatform::pumpEvents() {
    Director* director = Director::getInstance();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const SdlInput::Result r = SdlInput::translate(e, options_.width, options_.height);
        switch (r.kind) {
            case SdlInput::Kind::Input:
                if (inputSink_)
                    inputSink_(r.event);
                else
                    director->injectEvent(r.event);
                break;
            case SdlInput::Kind::Quit:
                // The loop goes on, so events queued behind the quit are still handled before
                // false is returned.
                open = false;
                break;
            case SdlInput::Kind::Background:
                // Minimising can be reported more than once; the flag lets only the first report
                // stop the animation and reach the callback.
                if (inBackground_)
                    break;
                inBackground_ = true;
                director->stopAnimation();
                if (onBackground_)
                    onBackground_(true);
                break;
            case SdlInput::Kind::Foreground:
                if (!inBackground_)
                    break;
                inBackground_ = false;
                director->startAnimation();
                if (onBackground_)
                    onBackground_(false);
                break;
            case SdlInput::Kind::None:
                break;
        }
    }
    return open;
}

bool SdlPlatform::windowedTurn(const std::function<void()>& beforeFrame, double* waitSeconds) {
    *waitSeconds = 0;
    if (!pumpEvents())
        return false;
    Director* director = Director::getInstance();
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first turn only starts the clock: nothing is owed yet, so it normally reports a full
    // interval to wait.
    if (lastTurn_ == 0)
        lastTurn_ = now;
    owed_ += double(now - lastTurn_) / double(SDL_GetPerformanceFrequency());
    lastTurn_ = now;
    const double interval = director->getAnimationInterval();
    // With an interval of 1/60 s, a stall of 2 s leaves 15 frames to catch up instead of 120.
    if (owed_ > 0.25)
        owed_ = 0.25;  // after a stall, do not race to catch up
    // The 0.1 ms tolerance avoids another wait for a sliver of time: at 1/60 s (0.01667), a debt
    // of 0.0166 already runs the frame and leaves owed_ slightly below zero, which the next turn
    // makes up.
    if (owed_ + 1e-4 < interval) {
        *waitSeconds = interval - owed_;
        return true;
    }
    // Subtracting, not zeroing, carries the remainder over, so the average rate follows the clock.
    // waitSeconds stays 0 after a step, so a further owed frame can run at once.
    owed_ -= interval;
    if (director->isAnimating()) {
        if (beforeFrame)
            beforeFrame();
        director->step(float(interval));
    } else {
        *waitSeconds = 0.05;  // in the background: nothing to draw
    }
    return true;
}

void SdlPlatform::runWindowed(const std::function<bool()>& stop,
                              const std::function<void()>& beforeFrame) {
    double wait = 0;
    // stop is asked before each turn, so if it is already true no event is handled; an empty stop
    // leaves only the window's closing to end the loop.
    while (!(stop && stop()) && windowedTurn(beforeFrame, &wait)) {
        if (wait > 0)
            SDL_Delay(Uint32(wait * 1000.0));
    }
}

}  // namespace engine
