#include "game/frame/VexoScreenManager.h"

#include "engine/frame/Director.h"
#include "engine/scene/Node.h"

namespace {

VexoScreenManager* gInstance = nullptr;

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

}  // namespace

VexoScreenManager* VexoScreenManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoScreenManager();
    return gInstance;
}

void VexoScreenManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

float VexoScreenManager::getScreenBigScale(float w, float h) const {
    const float sx = window().width / w;
    const float sy = window().height / h;
    return sx > sy ? sx : sy;
}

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

bool VexoScreenManager::getScreenNodeVisible(const engine::Node* node) const {
    if (!node)
        return true;
    for (const engine::Node* p = node->getParent(); p; p = p->getParent()) {
        if (!p->isVisible())
            return false;
    }
    return true;
}
