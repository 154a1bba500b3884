/*
 * Carries the game from screen to screen and works out how designs scale to the window. A change
 * first lets the old scene finish, collects the pictures it asked for, then either rebuilds at
 * once or runs timed steps on a loading view; both ways end in loadingCallBack(). That build
 * starts a new recording, which finishStay() closes at the next change, so each finished stay
 * feeds the decode-ahead of the scene's next visit. The delayed steps read currentScene_ when they
 * fire, not when the change was asked.
 */
#include "game/frame/VexoScreenManager.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureProvider.h"
#include "engine/studio/StudioLoader.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoUiLayer.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoSoundManager.h"

namespace {

VexoScreenManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoScreenManager",
                                          [] { VexoScreenManager::resetInstance(); });

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

}  // namespace

VexoScreenManager* VexoScreenManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoScreenManager();
    return gInstance;
}

// Deleting null does nothing, so a reset before first use is harmless. The next getInstance()
// starts again at SCENE_NONE with no recorded pictures.
void VexoScreenManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// On a 1080 × 1920 window a 680 × 1024 design gives 1.588 and 1.875; the larger, 1.875, makes it
// 1275 wide, so the sides overflow and no gap is left.
float VexoScreenManager::getScreenBigScale(float w, float h) const {
    const float sx = window().width / w;
    const float sy = window().height / h;
    return sx > sy ? sx : sy;
}

// With the same numbers 1.588 wins: the design becomes 1080 × 1626 and leaves 294 pixels of height
// free.
float VexoScreenManager::getScreenSmallScale(float w, float h) const {
    const float sx = window().width / w;
    const float sy = window().height / h;
    return sx > sy ? sy : sx;
}

float VexoScreenManager::getScreenFullScaleX(float w) const {
    return window().width / w;
}
float VexoScreenManager::getScreenFullScaleY(float h) const {
    return window().height / h;
}

float VexoScreenManager::getScreenBigScale680_1024() const {
    const float sx = window().width / 680.0f;
    // 0.0009765625 is exactly 1/1024, a power of two, so this equals the division used in the
    // small scale.
    const float sy = window().height * 0.0009765625f;
    return sx > sy ? sx : sy;
}

float VexoScreenManager::getScreenSmallScale680_1024() const {
    const float sx = window().width / 680.0f;
    const float sy = window().height / 1024.0f;
    return sx > sy ? sy : sx;
}

float VexoScreenManager::getScreenFullScaleX680_1024() const {
    return window().width / 680.0f;
}
float VexoScreenManager::getScreenFullScaleY680_1024() const {
    return window().height / 1024.0f;
}

// Multiplies up the parent chain: 0.5 inside a parent of 2 gives 1. A null node gives 1.
float VexoScreenManager::getScreenNodeScaleX(const engine::Node* node) const {
    float scale = 1;
    for (const engine::Node* n = node; n; n = n->getParent())
        scale *= n->getScaleX();
    return scale;
}

float VexoScreenManager::getScreenNodeScaleY(const engine::Node* node) const {
    float scale = 1;
    for (const engine::Node* n = node; n; n = n->getParent())
        scale *= n->getScaleY();
    return scale;
}

// Starts at the parent, so a hidden node under visible ancestors still gives true, as do null and
// a node without a parent.
bool VexoScreenManager::getScreenNodeVisible(const engine::Node* node) const {
    if (!node)
        return true;
    for (const engine::Node* p = node->getParent(); p; p = p->getParent()) {
        if (!p->isVisible())
            return false;
    }
    return true;
}

void VexoScreenManager::changeScene(CURRENTSCENE scene, bool withLoading) {
    VexoMainLayer* main = VexoMainLayer::getInstance();
    // Runs while currentScene_ and the main layer still belong to the old scene, so the hook can
    // read its screen.
    if (const auto& leave = VexoSceneTable::getEntry(currentScene_).leave)
        leave(main->getUINode());
    engine::TextureProvider* stayed = finishStay();
    currentScene_ = scene;
    VexoButtonLayer::getInstance()->onNextVisible(false);
    VexoEffectLayer* effects = VexoEffectLayer::getInstance();
    effects->setIsScreenStar(false);
    // Must come before the new loading view is added to this same layer; it also takes off one
    // left by an earlier change.
    effects->removeAllChildren();
    if (!withLoading) {
        if (stayed)
            stayed->endPrefetch();
        // This path empties only the main and background layers: pop-ups, sounds and cached data
        // stay, and nothing is decoded ahead.
        main->removeAllChildren();
        VexoBgLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }
    LoadingView* loading = LoadingView::create();
    effects->addChild(loading, 200);
    // Only now: the loading view takes its pictures if they were decoded ahead (at start-up).
    if (stayed)
        stayed->endPrefetch();
    // Counted from the start: clear at 0.3 s, purge and prefetch at 0.6 s, build at 0.9 s,
    // dissolve at 1.1 s. The old nodes go before the purge, and the prefetch follows it so that
    // the purge can't drop what was just decoded. The clearing step leaves the effect layer alone,
    // because the view running these steps lives there.
    loading->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([] {
            VexoMainLayer::getInstance()->removeAllChildren();
            VexoBgLayer::getInstance()->removeAllChildren();
            VexoUiLayer::getInstance()->removeAllChildren();
            VexoSoundManager::getInstance()->onStopAllEffect();
            VexoHeadManager::getInstance()->removeClickHead();
            VexoHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
        }),
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
            engine::Director* director = engine::Director::getInstance();
            director->purgeCachedData();
            prefetchScene(currentScene_);
        }),
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { loadingCallBack(); }),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([loading] { loading->onClear(); }), nullptr));
}

void VexoScreenManager::loadingCallBack() {
    const CURRENTSCENE scene = currentScene_;
    ++builds_;
    engine::TextureProvider* textures = engine::Director::getInstance()->getTextureProvider();
    // Recording starts before the bar adapts and the entry's hook runs, so pictures they ask for
    // are noted with the screen's own.
    if (textures)
        textures->startRecording();
    VexoButtonLayer::getInstance()->changeScene();
    const VexoSceneEntry& entry = VexoSceneTable::getEntry(scene);
    if (entry.before)
        entry.before();
    // A scene without a build function passes null, which the main layer ignores.
    VexoMainLayer::getInstance()->addUINode(entry.build ? entry.build() : nullptr);
    // The screen keeps learning while it stays: its stations and pop-ups open later and their
    // pictures are decoded ahead the next time too. What was decoded and not asked for yet
    // waits until the screen is left.
    recordingScene_ = textures ? static_cast<int>(scene) : -1;
    recordingProvider_ = textures;
}

engine::TextureProvider* VexoScreenManager::finishStay() {
    engine::TextureProvider* textures = engine::Director::getInstance()->getTextureProvider();
    engine::TextureProvider* stayed = nullptr;
    // Only the provider that was asked to record is told to stop.
    if (recordingScene_ >= 0 && textures && textures == recordingProvider_) {
        // Replaces the list of the previous visit rather than adding to it.
        scenePictures_[recordingScene_] = textures->stopRecording();
        stayed = textures;
    }
    // Cleared in every case, so a second change before the next build finds no stay to finish and
    // gets null.
    recordingScene_ = -1;
    recordingProvider_ = nullptr;
    return stayed;
}

const std::vector<std::string>& VexoScreenManager::getScenePictures(CURRENTSCENE scene) const {
    static const std::vector<std::string> kNone;
    // Looked up with find, so asking about an unvisited scene adds no entry to the map.
    auto found = scenePictures_.find(scene);
    return found == scenePictures_.end() ? kNone : found->second;
}

std::vector<std::string> VexoScreenManager::getPicturesAhead(CURRENTSCENE scene) const {
    const VexoSceneEntry& entry = VexoSceneTable::getEntry(scene);
    // A copy, since names are appended below and the recorded list must stay as it was.
    std::vector<std::string> names = getScenePictures(scene);
    // Also true after a stay that recorded nothing, which falls back to the table entry like a
    // first visit.
    if (names.empty()) {
        names = engine::StudioLoader::listPictures(entry.studioFiles);
        names.insert(names.end(), entry.pictures.begin(), entry.pictures.end());
    }
    if (entry.chosenPictures) {
        const std::vector<std::string> chosen = entry.chosenPictures();
        names.insert(names.end(), chosen.begin(), chosen.end());
    }
    return names;
}

void VexoScreenManager::prefetchScene(CURRENTSCENE scene) const {
    // Without a provider only the pictures are skipped; sounds and studio files are still
    // prepared.
    if (engine::TextureProvider* textures = engine::Director::getInstance()->getTextureProvider())
        textures->prefetch(getPicturesAhead(scene));
    VexoSoundManager::getInstance()->onPreloadEffects(VexoSceneTable::getEntry(scene).sounds);
    // The screen's files were let go of with the last purge: read again off the frame loop, they
    // are ready when the screen and its stations load them.
    engine::StudioLoader::parseAhead(VexoSceneTable::getEntry(scene).studioFiles);
}
