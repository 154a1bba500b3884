/*
 * Runs the director's step between two clock readings and takes the drawing's share out again to
 * get the update time. The drawer set by the constructor runs inside that step and leaves its
 * times and the costs so far in members, which are reset before each step and read after it. Scene
 * changes seen after a frame set the marks from which a level's cost is worked out when it ends.
 */
#include "app/donut/profile/ProfileRun.h"

#include "app/donut/profile/ScreenKey.h"
#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "game/frame/VexoScreenManager.h"

namespace donut {

namespace {

double seconds(int64_t nanos) {
    return double(nanos) * 1e-9;
}

}  // namespace

ProfileRun::ProfileRun(Drawing drawing, Clock clock, Memory memory)
    : drawing_(std::move(drawing)), clock_(std::move(clock)), memory_(std::move(memory)) {
    start_ = now(clock_());
    residentStart_ = memory_();
    // The drawer holds `this`, so the object must stay where it is until the destructor takes the
    // drawer away. Without a submit function none is set, and frames count as not drawn.
    if (drawing_.submit) {
        engine::Director::getInstance()->setDrawer([this] {
            // What the drawing costs is not the update's.
            const engine::CostMeter::Sums before = engine::CostMeter::take();
            // This is the update's cost up to the drawing; frame() adds what the step spends after
            // it.
            for (size_t i = 0; i < before.size(); ++i)
                costs_[i] += before[i];
            const int64_t a = clock_();
            drawing_.submit();
            const int64_t b = clock_();
            if (drawing_.finish)
                drawing_.finish();
            drawnNanos_ = b - a;
            drawingNanos_ = clock_() - a;
            // Drops what the drawing itself cost, so that it does not turn up in the sums taken
            // after the step.
            engine::CostMeter::take();
        });
    }
}

ProfileRun::~ProfileRun() {
    if (drawing_.submit)
        engine::Director::getInstance()->setDrawer(nullptr);
}

// The wall time is passed in so that a caller can reuse a reading it already has. `set` tells a
// real mark from a default one.
ProfileRun::Mark ProfileRun::now(int64_t wall) const {
    const engine::Director* director = engine::Director::getInstance();
    return Mark{wall, director->getTotalTime(), director->getTotalFrames(), true};
}

void ProfileRun::frame(float dt) {
    engine::Director* director = engine::Director::getInstance();
    const std::string screen =
        screenKey(VexoScreenManager::getInstance()->getCurrentScene(), director->getRunningScene());
    // -1 stands for "not drawn" and remains if the drawer does not run during the step.
    drawnNanos_ = drawingNanos_ = -1;
    costs_.fill(0);
    // Drops costs gathered between frames, which belong to no update.
    engine::CostMeter::take();
    const unsigned long long builds = VexoScreenManager::getInstance()->getBuildCount();
    const int64_t t0 = clock_();
    director->step(dt);
    const int64_t t1 = clock_();
    const engine::CostMeter::Sums after = engine::CostMeter::take();
    for (size_t i = 0; i < after.size(); ++i)
        costs_[i] += after[i];
    const bool drawn = drawingNanos_ >= 0;
    // With a step of 5 ms and a drawing of 3 ms, 1 ms of it submission, the update is 2 ms and the
    // draw time 1 ms; the 2 ms of waiting count in neither.
    const int64_t update = t1 - t0 - (drawn ? drawingNanos_ : 0);
    const double drawMicros = drawn ? double(drawnNanos_) * 1e-3 : -1;
    // A changed build count means that a screen was built during this step.
    if (VexoScreenManager::getInstance()->getBuildCount() != builds)
        profile_.addBuild(screen, double(update) * 1e-3, drawMicros);
    else
        profile_.addFrame(screen, double(update) * 1e-3, drawMicros, costs_,
                          static_cast<long long>(director->getTotalFrames()));
    noteScene(VexoScreenManager::getInstance()->getCurrentScene(), now(t1));
}

void ProfileRun::noteScene(int scene, const Mark& at) {
    if (scene == scene_)
        return;
    scene_ = scene;
    if (scene == SCENE_SELECT) {
        atSelect_ = at;
    } else if (scene == SCENE_SHOW && atSelect_.set) {
        // The start is copied because a later entry into the selection moves atSelect_ while this
        // level may still be open.
        levelStart_ = atSelect_;
        showWall_ = seconds(at.wall - atSelect_.wall);
        showTime_ = at.time - atSelect_.time;
    }
}

void ProfileRun::levelEnded() {
    const Mark end = now(clock_());
    // A level that never came to the show is counted from the last selection, or from the start of
    // the run if there was none.
    const Mark from = levelStart_.set ? levelStart_ : (atSelect_.set ? atSelect_ : start_);
    LevelCost level;
    level.level = int(profile_.levels().size()) + 1;
    level.frames = static_cast<long long>(end.frame - from.frame);
    level.virtualSeconds = end.time - from.time;
    level.wallSeconds = seconds(end.wall - from.wall);
    level.showVirtualSeconds = showTime_;
    level.showWallSeconds = showWall_;
    level.residentKiB = memory_();
    profile_.addLevel(level);
    ENGINE_LOG_INFO("profile: level %d: %.2f s of game time in %.3f s, %lld KiB resident",
                    level.level, level.virtualSeconds, level.wallSeconds,
                    static_cast<long long>(level.residentKiB));
    // atSelect_ is kept: the selection for the next level may already have been entered.
    levelStart_ = Mark();
    showWall_ = showTime_ = -1;
}

std::string ProfileRun::report(int width, int height, const std::string& renderer,
                               const std::string& pacing) const {
    const Mark end = now(clock_());
    ProfileHead head;
    head.width = width;
    head.height = height;
    head.renderer = renderer;
    head.drawn = bool(drawing_.submit);
    head.pacing = pacing;
    // Differences from the start mark leave out frames and game time from before this object
    // existed.
    head.frames = static_cast<long long>(end.frame - start_.frame);
    head.virtualSeconds = end.time - start_.time;
    head.wallSeconds = seconds(end.wall - start_.wall);
    head.residentStartKiB = residentStart_;
    head.residentEndKiB = memory_();
    return profile_.json(head);
}

}  // namespace donut
