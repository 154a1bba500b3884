/*
 * Runs the shared layer that shows particles and twinkling stars above the screens and blocks
 * touches during a drag. While the layer is on stage, a 0.1 s schedule calls update(), which adds
 * a burst of stars whenever the flag is on. The touch listener lives from onEnter() to onExit()
 * and claims a touch only if a child named "drop_view" is present. Particles and stars are placed
 * in window coordinates.
 */
#include "game/view/VexoEffectLayer.h"

#include <cstdlib>

#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"

namespace {
// Holds its own reference, so the layer outlives the autorelease in getInstance() even while it
// has no parent.
engine::RefPtr<VexoEffectLayer> gInstance;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::Nodes, "VexoEffectLayer",
                                          [] { VexoEffectLayer::resetInstance(); });
constexpr const char* kUpdate = "effect_update";
}  // namespace

// Returns null when init() fails; the next call then tries again.
VexoEffectLayer* VexoEffectLayer::getInstance() {
    if (!gInstance) {
        auto* layer = new VexoEffectLayer();
        if (layer->init()) {
            layer->autorelease();
            gInstance = layer;
        } else {
            delete layer;
        }
    }
    return gInstance.get();
}

void VexoEffectLayer::resetInstance() {
    gInstance = nullptr;
}

void VexoEffectLayer::onEnter() {
    schedule([this](float dt) { update(dt); }, kUpdate, 0.1f);
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    engine::Layer::onEnter();
}

void VexoEffectLayer::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    unschedule(kUpdate);
    engine::Layer::onExit();
}

void VexoEffectLayer::update(float) {
    if (screenStar_)
        addScreenStar();
}

bool VexoEffectLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return getChildByName("drop_view") != nullptr;
}

void VexoEffectLayer::addParticle(const char* file, const engine::Vec2& position) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    particle->setPosition(position);
    particle->setScale(VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    addChild(particle, 0);
}

void VexoEffectLayer::addParticle(const char* file, engine::Node* node) {
    if (!node)
        return;
    // A node's position is given in its parent's space, so the parent does the conversion; a node
    // without a parent has its position taken as it is.
    const engine::Vec2 at = node->getParent()
                                ? node->getParent()->convertToWorldSpace(node->getPosition())
                                : node->getPosition();
    addParticle(file, at);
}

// With one burst every 0.1 s and a star life of 0.3 + 0.5 + 0.3 = 1.1 s, about 55 stars exist at a
// time while the flag stays on.
void VexoEffectLayer::addScreenStar() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    const float big = VexoScreenManager::getInstance()->getScreenBigScale(680, 1024);
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* star = engine::Sprite::create("xingxing.png");
        addChild(star);
        star->setScale(0);
        const int r1 = std::rand(), r2 = std::rand();
        // The remainder keeps a star inside the window (a width of 680 gives 0 to 679), and the
        // check avoids a remainder by zero.
        star->setPosition(static_cast<float>(w > 0 ? r1 % w : 0),
                          static_cast<float>(h > 0 ? r2 % h : 0));
        // k is 0 to 9, so a star grows to between 0 and 0.9 of the big scale; one with k = 0 stays
        // invisible for its whole life.
        const int k = std::rand() % 10;
        star->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.3f, big * static_cast<float>(k) / 10.0f),
            engine::RotateTo::create(0.5f, 20), engine::FadeTo::create(0.3f, 0),
            engine::RemoveSelf::create(), nullptr));
    }
}
