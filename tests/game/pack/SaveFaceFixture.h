#pragma once

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/pack/SaveFaceView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

// A composing screen on the stage with the generated pictures: its UI node is empty; the tests
// put the donut and box nodes they need into it.
class SaveFaceTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
        engine::AudioEngine::setCurrent(&audio);
        view = makeScreen();
        ui = view->getUINode();
        scene->addChild(view);
        scene->addChild(VexoEffectLayer::getInstance());
    }

    static SaveFaceView* makeScreen() {
        SaveFaceView* screen = SaveFaceView::create();
        engine::Node* root = engine::Node::create();
        screen->addChild(root);
        screen->setUINode(root);
        return screen;
    }

    // A donut node named `name`: a 200 × 160 sprite with 120 × 90 layer nodes.
    static engine::Sprite* addDonut(engine::Node* parent, const std::string& name) {
        engine::Sprite* ring = engine::Sprite::create();
        ring->setName(name);
        ring->setContentSize(engine::Size(200, 160));
        for (const char* layer : {"jiang", "cailiao1", "cailiao2"}) {
            engine::Node* node = engine::Node::create();
            node->setName(layer);
            node->setContentSize(engine::Size(120, 90));
            ring->addChild(node);
        }
        parent->addChild(ring);
        return ring;
    }
    // A plain node named `name` with a content size, at (x, y).
    static engine::Node* addPart(engine::Node* parent, const std::string& name, float w, float h,
                                 float x = 0, float y = 0) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setContentSize(engine::Size(w, h));
        node->setPosition(x, y);
        parent->addChild(node);
        return node;
    }

    // The picture names of a node's children, in order (empty text for a child that is no
    // sprite); a picture the pack lacks is marked.
    static std::vector<std::string> pictures(const engine::Node* node) {
        std::vector<std::string> names;
        for (const auto& child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (!sprite)
                names.emplace_back();
            else if (!sprite->getTexture())
                names.push_back("missing " + sprite->getTextureName());
            else
                names.push_back(sprite->getTextureName());
        }
        return names;
    }
    static std::vector<std::string> only(const std::string& picture) { return {picture}; }

    int particles() const {
        int n = 0;
        for (const auto& child : VexoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(child.get()) ? 1 : 0;
        return n;
    }
    int played(const std::string& file) const {
        int n = 0;
        for (const auto& call : audio.calls())
            n += call.rfind("playEffect ", 0) == 0 && call.find(file) != std::string::npos;
        return n;
    }
    // Takes the screen off the stage and lets the frame's pool free it.
    void dropScreen() {
        view->removeFromParent();
        view = nullptr;
        ui = nullptr;
        engine::AutoreleasePool::current().drain();
    }

    VexoData* data() const { return VexoData::getInstance(); }

    engine::RecordingAudioEngine audio;
    SaveFaceView* view = nullptr;
    engine::Node* ui = nullptr;
};
