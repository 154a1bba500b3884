/*
 * Builds the two pop-up bases and gives each one touch listener for as long as it is on stage,
 * registered at the class's own fixed priority on enter and removed on exit.
 */
#include "engine/frame/Director.h"
#include "game/view/SUIView.h"
#include "game/view/VexoUIView.h"

VexoUIView* VexoUIView::create() {
    auto* v = new VexoUIView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void VexoUIView::onEnter() {
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    engine::Node::onEnter();
}

void VexoUIView::onExit() {
    // Removal has to come first, while listener_ still points to the registered object.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

SUIView* SUIView::create() {
    auto* v = new SUIView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void SUIView::onEnter() {
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    // Goes straight to the engine's onEnter, because VexoBaseView::onEnter would register a
    // second, scene-graph listener for the same handlers.
    engine::Node::onEnter();
}

void SUIView::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}
