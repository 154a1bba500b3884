#pragma once

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/MakeView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"
#include "tests/game/support/FrontTest.h"
#include "tests/game/support/PlayedEffects.h"

// The game started on the generated asset pack and switched straight to the machine screen
// (no loading view) with the model asked for.
class MakeTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        engine::AudioEngine::setCurrent(&audio);
        startGame();
    }
    // The machine screen for model 1 (free) or 2 (to order).
    MakeView* enterMachine(int model) {
        VexoData::getInstance()->setSelectModel(model);
        VexoScreenManager::getInstance()->changeScene(SCENE_MAKE, false);
        return dynamic_cast<MakeView*>(VexoMainLayer::getInstance()->getUINode());
    }
    static engine::Node* child(engine::Node* parent, const std::string& name) {
        return parent ? parent->getChildByName(name) : nullptr;
    }
    static engine::Node* tagged(engine::Node* parent, const std::string& name, int tag) {
        if (!parent)
            return nullptr;
        for (const auto& c : parent->getChildren()) {
            if (c->getName() == name && c->getTag() == tag)
                return c.get();
        }
        return nullptr;
    }
    static engine::Node* effect(const std::string& name) {
        return VexoEffectLayer::getInstance()->getChildByName(name);
    }
    static bool looping(const std::string& file) {
        for (const auto& loop : VexoSoundManager::getInstance()->getLoopEffects()) {
            if (loop.name == file)
                return true;
        }
        return false;
    }
    int played(const std::string& file) const { return playedEffects(audio, file); }
    // Offers `view` a touch-began at the centre of `node`, as the dispatcher would; true when the
    // view claims it.
    static bool claims(VexoBaseView* view, engine::Node* node) {
        engine::Touch touch(0, centreOf(node));
        return view->onTouchBegan(&touch, nullptr);
    }
    // Time for the first order to reach the dough station (the pop-up's flight included).
    static constexpr double kPastOrder = 3.8;

    engine::RecordingAudioEngine audio;
};
