/*
 * Shows a button's state by switching the visibility of up to three sprite children. Each state
 * change first runs the MenuItem version, then updateImages picks one picture from the resulting
 * state.
 */
#include "engine/widget/MenuItemImage.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    auto* item = new MenuItemImage();
    item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, Callback callback) {
    init();
    setCallback(std::move(callback));
    normal_ = addImage(normalImage);
    if (!selectedImage.empty())
        selected_ = addImage(selectedImage);
    if (!disabledImage.empty())
        disabled_ = addImage(disabledImage);
    // The item is sized from the normal picture alone, so the touch area stays the same when
    // another picture is shown.
    setContentSize(normal_->getContentSize());
    updateImages();
    return normal_->getTexture() != nullptr;
}

Sprite* MenuItemImage::addImage(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    // With a bottom-left anchor at (0, 0), each picture starts at the corner of the item's content
    // rectangle.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(0, 0);
    addChild(sprite);
    return sprite;
}

void MenuItemImage::setEnabled(bool enabled) {
    // Disabling a pressed item already reaches updateImages through the virtual unselected(); the
    // call below covers the other cases.
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::updateImages() {
    // In this class selected_ is the pressed picture, while isSelected() gives the state. A
    // disabled item without a disabled picture keeps the normal one, even if a pressed picture
    // exists.
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* s : {normal_, selected_, disabled_}) {
        if (s)
            s->setVisible(s == shown);
    }
}

}  // namespace engine
