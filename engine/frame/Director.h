#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class Node;
class Scene;
class TextureProvider;

// The frame driver. One frame (`step`): deliver the queued input events, run the frame hooks
// (services such as the HTTP client), then every running node's schedules and then its actions
// with the frame's dt, then draw (when a drawer is installed), then drain the autorelease pool.
// Work started during a frame follows one rule on every node: an action started before the
// actions are stepped (by input, a frame hook or a schedule's call-back) advances in that frame;
// an action started by an action's call-back, and a schedule set by a schedule's call-back, first
// advance in the next frame.
// Nothing in the engine reads the wall clock: whoever drives the frames passes dt in seconds.
class Director {
  public:
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    static Director* getInstance();
    // Ends the running scene and restores every default: for tests that start from scratch.
    void reset();

    // Window size in pixels; the safe area is the part not covered by a notch (defaults to the
    // whole window; setting the window size resets it).
    const Size& getWinSize() const { return winSize_; }
    void setWinSize(const Size& size);
    const Rect& getSafeAreaRect() const { return safeArea_; }
    void setSafeAreaRect(const Rect& rect) { safeArea_ = rect; }

    // Seconds per frame; 1/60 by default.
    float getAnimationInterval() const { return interval_; }
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Makes `scene` the running scene (it enters the stage at once); a previous scene leaves
    // the stage and is cleaned up.
    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // While stopped, `step` does nothing (input stays queued for the next frame).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Purge of cached data (textures and the like): calls every registered purge hook.
    void addPurgeHook(const std::string& key, std::function<void()> hook);
    void removePurgeHook(const std::string& key);
    void purgeCachedData();

    // Functions run once a frame, before schedules and actions (network polling and the like).
    void addFrameHook(const std::string& key, std::function<void(float)> hook);
    void removeFrameHook(const std::string& key);

    // Called after schedules and actions of every frame; the drawing backend installs one.
    void setDrawer(std::function<void()> drawer) { drawer_ = std::move(drawer); }

    TextureProvider* getTextureProvider() const { return textureProvider_; }
    void setTextureProvider(TextureProvider* provider) { textureProvider_ = provider; }

    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    // Queues an input event for the next frame.
    void injectEvent(const InputEvent& event) { pending_.push_back(event); }

    // Runs one frame of dt seconds.
    void step(float dt);
    // Runs frames of the frame interval until `seconds` have passed (rounded to whole frames).
    void advance(double seconds);

    uint64_t getTotalFrames() const { return frames_; }
    // The number of the frame (from 1) whose schedules are being stepped, 0 at any other time: a
    // schedule set now first counts in the next frame.
    uint64_t getSchedulePhaseFrame() const { return schedulePhase_; }
    // The number of the frame whose actions are being stepped, 0 at any other time: an action
    // started now first advances in the next frame.
    uint64_t getActionPhaseFrame() const { return actionPhase_; }
    // Virtual time passed in frames, in seconds.
    double getTotalTime() const { return totalTime_; }

    // Engine bookkeeping: nodes on stage that have actions or schedules.
    void registerActiveNode(Node* node);
    void unregisterActiveNode(Node* node);

  private:
    Director();
    void compactActive();

    Size winSize_{540, 960};
    Rect safeArea_{0, 0, 540, 960};
    float interval_ = 1.0f / 60.0f;
    bool displayStats_ = false;
    bool animating_ = true;
    RefPtr<Scene> runningScene_;
    TextureProvider* textureProvider_ = nullptr;
    EventDispatcher dispatcher_;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> delivering_;
    std::vector<std::pair<std::string, std::function<void()>>> purgeHooks_;
    struct FrameHook {
        std::string key;
        std::function<void(float)> fn;
        bool removed = false;
    };
    std::vector<std::unique_ptr<FrameHook>> frameHooks_;
    std::function<void()> drawer_;
    std::vector<Node*> active_;
    bool activeHoles_ = false;
    std::vector<RefPtr<Node>> ticking_;
    uint64_t frames_ = 0;
    uint64_t schedulePhase_ = 0;
    uint64_t actionPhase_ = 0;
    double totalTime_ = 0;
};

}  // namespace engine
