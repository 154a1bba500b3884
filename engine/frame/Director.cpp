#include "engine/frame/Director.h"

#include "engine/core/CostMeter.h"
#include "engine/core/ResetRegistry.h"

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/frame/PacedRelease.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit may still unregister themselves.
    static Director* instance = new Director();
    return instance;
}

Director::Director() = default;

void Director::reset() {
    dispatcher_.cancelAllTouches();
    if (runningScene_) {
        RefPtr<Scene> old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
    }
    dispatcher_.removeAllEventListeners();
    pending_.clear();
    purgeHooks_.clear();
    frameHooks_.clear();
    PacedRelease::finishAll();  // its frame hook is gone
    drawer_ = nullptr;
    textureProvider_ = nullptr;
    AutoreleasePool::current().drain();
    winSize_ = Size(540, 960);
    safeArea_ = Rect(0, 0, 540, 960);
    interval_ = 1.0f / 60.0f;
    displayStats_ = false;
    animating_ = true;
    frames_ = 0;
    schedulePhase_ = 0;
    actionPhase_ = 0;
    totalTime_ = 0;
}

void Director::setWinSize(const Size& size) {
    winSize_ = size;
    safeArea_ = Rect(0, 0, size.width, size.height);
}

void Director::runWithScene(Scene* scene) {
    RefPtr<Scene> keep(scene);
    if (runningScene_) {
        RefPtr<Scene> old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
    }
    runningScene_ = scene;
    if (scene)
        scene->onEnter();
}

void Director::addPurgeHook(const std::string& key, std::function<void()> hook) {
    removePurgeHook(key);
    purgeHooks_.emplace_back(key, std::move(hook));
}

void Director::removePurgeHook(const std::string& key) {
    std::erase_if(purgeHooks_, [&](const auto& h) { return h.first == key; });
}

void Director::purgeCachedData() {
    CostMeter::Scope cost(CostMeter::Kind::Purge);
    auto hooks = purgeHooks_;
    for (auto& [key, hook] : hooks)
        hook();
}

void Director::addFrameHook(const std::string& key, std::function<void(float)> hook) {
    removeFrameHook(key);
    auto h = std::make_unique<FrameHook>();
    h->key = key;
    h->fn = std::move(hook);
    frameHooks_.push_back(std::move(h));
}

void Director::removeFrameHook(const std::string& key) {
    for (auto& h : frameHooks_) {
        if (h->key == key)
            h->removed = true;
    }
}

void Director::registerActiveNode(Node* node) {
    if (node->activeIndex() >= 0)
        return;
    node->setActiveIndex(static_cast<int>(active_.size()));
    active_.push_back(node);
}

void Director::unregisterActiveNode(Node* node) {
    const int i = node->activeIndex();
    if (i < 0)
        return;
    active_[static_cast<size_t>(i)] = nullptr;
    node->setActiveIndex(-1);
    activeHoles_ = true;
}

void Director::compactActive() {
    if (!activeHoles_)
        return;
    activeHoles_ = false;
    size_t out = 0;
    for (Node* n : active_) {
        if (!n)
            continue;
        n->setActiveIndex(static_cast<int>(out));
        active_[out++] = n;
    }
    active_.resize(out);
}

void Director::step(float dt) {
    if (!animating_)
        return;
    // The log's clock is game time too: repeats of a line are counted over 10 s of it.
    Log::advanceClock(dt);

    delivering_.swap(pending_);
    for (const InputEvent& e : delivering_)
        dispatcher_.dispatch(e);
    delivering_.clear();

    const size_t hookCount = frameHooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        FrameHook* h = frameHooks_[i].get();
        if (!h->removed)
            h->fn(dt);
    }
    std::erase_if(frameHooks_, [](const auto& h) { return h->removed; });

    // The same rule for every node, wherever it stands in the list: an action started before the
    // actions are stepped (by input, a frame hook or a schedule) advances in this frame; one
    // started while they are (by an action's call-back) first advances in the next frame, and so
    // does a schedule set while the schedules are stepped. The nodes ticking are held so that a
    // call-back may remove any of them; the list is taken again for the actions, so that nodes
    // that got work from a schedule are in it.
    const uint64_t frame = frames_ + 1;
    auto takeTicking = [this] {
        ticking_.clear();
        for (Node* n : active_) {
            if (n)
                ticking_.emplace_back(n);
        }
    };
    takeTicking();
    schedulePhase_ = frame;
    for (auto& n : ticking_)
        n->stepSchedules(dt);
    schedulePhase_ = 0;
    takeTicking();
    actionPhase_ = frame;
    for (auto& n : ticking_)
        n->stepActions(dt);
    actionPhase_ = 0;
    ticking_.clear();
    compactActive();

    if (drawer_)
        drawer_();

    ++frames_;
    totalTime_ += dt;
    AutoreleasePool::current().drain();
}

void Director::advance(double seconds) {
    const long long n = std::llround(seconds / static_cast<double>(interval_));
    for (long long i = 0; i < n; ++i)
        step(interval_);
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::FrameDriver, "Director",
                                  [] { Director::getInstance()->reset(); });
}  // namespace

}  // namespace engine
