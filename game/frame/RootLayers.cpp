// The root layers' singletons: each is created on first use and lives as long as the process
// (held here as well as by the root scene, so a layer asked for before the scene exists stays).
#include "engine/core/RefPtr.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/frame/VexoViewSlots.h"

namespace {

engine::RefPtr<VexoMainLayer> gMain;
engine::RefPtr<VexoUiLayer> gUi;
engine::RefPtr<VexoBgLayer> gBg;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::Nodes, "RootLayers", [] {
    VexoMainLayer::resetInstance();
    VexoUiLayer::resetInstance();
    VexoBgLayer::resetInstance();
});

}  // namespace

// Returns null when init() fails; gMain then stays empty and the next call tries again.
// autorelease() gives up the creator's reference, so the one gMain takes is what keeps the layer
// alive.
VexoMainLayer* VexoMainLayer::getInstance() {
    if (!gMain) {
        auto* layer = new VexoMainLayer();
        if (layer->init()) {
            layer->autorelease();
            gMain = layer;
        } else {
            delete layer;
        }
    }
    return gMain.get();
}

// Drops this reference only: a scene that still holds the layer keeps it alive, while the next
// getInstance() builds a new one.
void VexoMainLayer::resetInstance() {
    gMain = nullptr;
}

engine::Node* VexoMainLayer::getUINode() const {
    // A screen the scene switcher has removed is no longer the current one (and may be gone:
    // compare pointers only).
    for (const auto& child : getChildren()) {
        if (child.get() == uiNode_)
            return uiNode_;
    }
    return nullptr;
}

// uiNode_ is a plain pointer and the layer's child list does the owning, which is why getUINode()
// checks it against that list before returning it.
void VexoMainLayer::addUINode(engine::Node* node) {
    if (!node)
        return;
    addChild(node, 0);
    uiNode_ = node;
}

VexoUiLayer* VexoUiLayer::getInstance() {
    if (!gUi) {
        auto* layer = new VexoUiLayer();
        if (layer->init()) {
            layer->autorelease();
            gUi = layer;
        } else {
            delete layer;
        }
    }
    return gUi.get();
}

void VexoUiLayer::resetInstance() {
    gUi = nullptr;
}

void VexoUiLayer::addHideBannerUI(engine::Node* node) {
    if (node)
        addChild(node, 0);
}

void VexoUiLayer::removeHideBannerUI(engine::Node* node) {
    if (node)
        removeChild(node, true);
}

VexoBgLayer* VexoBgLayer::getInstance() {
    if (!gBg) {
        auto* layer = new VexoBgLayer();
        if (layer->init()) {
            layer->autorelease();
            gBg = layer;
        } else {
            delete layer;
        }
    }
    return gBg.get();
}

void VexoBgLayer::resetInstance() {
    gBg = nullptr;
}

// Acts on release, not on press. The listener is tied to the layer itself, so removing the layer's
// children on a change of scene leaves the key working.
void VexoBgLayer::onEnter() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back)
            onBackKey();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
    engine::Layer::onEnter();
}

void VexoBgLayer::onBackKey() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The name is the only mark of an open dialog: it is looked up here and set below before the
    // dialog is added, so a second release finds it and does nothing.
    if (!scene || scene->getChildByName("tuichu_view"))
        return;
    engine::Node* dialog = VexoViewSlots::exitDialog ? VexoViewSlots::exitDialog() : nullptr;
    if (!dialog)
        return;
    dialog->setName("tuichu_view");
    // The dialog goes on the scene, not on this layer, whose children are removed at a change of
    // scene.
    scene->addChild(dialog, 0);
}
