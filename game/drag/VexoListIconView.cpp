/*
 * Gives a strip item its picture, its size and its tint, all through a child found by the name
 * "icon".
 */
#include "game/drag/VexoListIconView.h"

#include "engine/scene/Sprite.h"

VexoListIconView* VexoListIconView::create() {
    auto* v = new VexoListIconView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void VexoListIconView::onClick() {}

void VexoListIconView::addFile(const std::string& path) {
    setFileName(path);
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (engine::Node* holder = getChildByName("icon")) {
        holder->addChild(sprite);
    } else {
        addChild(sprite);
        setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Later addFile calls and onClickEffect find the picture by this name.
        sprite->setName("icon");
        const engine::Size size = sprite->getContentSize();
        // A first picture of 100 x 50 makes the item 128 x 64 and lands at (64, 32); later
        // pictures leave the size alone.
        setContentSize(engine::Size(size.width * kMargin, size.height * kMargin));
    }
    const engine::Size& size = getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
}

void VexoListIconView::onClickEffect(bool selected) {
    if (engine::Node* icon = getChildByName("icon"))
        icon->setColor(selected ? kSelectedColor : engine::Color3B::white());
}
