/*
 * Creates full-window layers and scenes: the factories return initialised, autoreleased nodes, and
 * init() copies the director's window size once, so a later change of that size is not followed
 * here.
 */
#include "engine/frame/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    Node::init();
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    Node::init();
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
