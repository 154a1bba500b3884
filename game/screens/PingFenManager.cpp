/*
 * Counts calls and, when one is due, starts a hold-off and puts a rating prompt on the pop-up
 * layer. The count and the hold-off flag live in one lazily made instance, while the player's
 * acceptance is read from the settings store.
 */
#include "game/screens/PingFenManager.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/VexoUiLayer.h"
#include "game/screens/PingFenView.h"

namespace {
PingFenManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "PingFenManager",
                                          [] { PingFenManager::resetInstance(); });
}  // namespace

PingFenManager* PingFenManager::getInstance() {
    if (!gInstance)
        gInstance = new PingFenManager();
    return gInstance;
}

void PingFenManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void PingFenManager::check_add_pingfen() {
    // The value before the increment is tested: the first two calls see 0 and 1 and return, the
    // third sees 2 and goes on. Calls during the hold-off still count towards the next prompt.
    const int32_t taken = count_++;
    if (taken < 2 || isChuXian_)
        return;
    isChuXian_ = true;
    count_ = 0;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(kHoldOffSeconds),
                                                  engine::CallFunc::create([] {
                                                      // Looks the instance up again, as a reset may have
                                                      // deleted it during the delay.
                                                      if (gInstance)
                                                          gInstance->setIsChuXian(false);
                                                  }),
                                                  nullptr));
    }
    if (engine::SettingsStore::getInstance()->getBoolForKey("has_pingfen", false))
        return;
    PingFenView* prompt = PingFenView::create();
    VexoUiLayer* popUps = VexoUiLayer::getInstance();
    if (prompt && popUps)
        popUps->addChild(prompt);
}
