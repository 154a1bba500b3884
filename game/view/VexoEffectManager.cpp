/*
 * Plays short scale animations directly on the caller's node and puts decorations on the shared
 * effect layer. The scale animations read the node's current scale first and return to it, so the
 * node should be at its resting scale when they are called. The manager keeps no record of what it
 * started: the flying label removes itself at the end of its sequence.
 */
#include "game/view/VexoEffectManager.h"

#include <cstdlib>

#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"

namespace {
VexoEffectManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoEffectManager",
                                          [] { VexoEffectManager::resetInstance(); });
}  // namespace

VexoEffectManager* VexoEffectManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoEffectManager();
    return gInstance;
}

void VexoEffectManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void VexoEffectManager::playToBigToSmall(engine::Node* node) {
    if (!node)
        return;
    // A node at scale 0.5 goes to 0.6 and back to 0.5; the axes are handled apart, so a mirrored
    // or stretched node keeps its shape.
    const float sx = node->getScaleX(), sy = node->getScaleY();
    node->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, sx * 1.2f, sy * 1.2f)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, sx, sy)), nullptr));
}

void VexoEffectManager::playBySmallToBig(engine::Node* node) {
    if (!node)
        return;
    const float sx = node->getScaleX(), sy = node->getScaleY();
    node->setScale(0);
    node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy)));
}

void VexoEffectManager::addDressUpPar(engine::Node* node) {
    // Gives 1 to 3, the number in the file name. With a null node addParticle() adds nothing, but
    // the sound is still requested.
    const int k = std::rand() % 3 + 1;
    const std::string file = "sanhua" + std::to_string(k) + ".plist";
    VexoEffectLayer::getInstance()->addParticle(file.c_str(), node);
    VexoSoundManager::getInstance()->onPlayEffect("dress.mp3");
}

void VexoEffectManager::addFlyLabel(const std::string& text, const engine::Vec2& from,
                                    const engine::Vec2& to) {
    // Both points are in the effect layer's coordinates, since the label becomes its child.
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, "shu.fnt");
    VexoEffectLayer::getInstance()->addChild(label);
    label->setScale(VexoScreenManager::getInstance()->getScreenBigScale(680, 1024));
    label->setPosition(from);
    label->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, to),
                                              engine::RemoveSelf::create(), nullptr));
}
