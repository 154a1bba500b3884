/*
 * Follows one finger from press to release and activates at most one item for it. onEnter
 * registers a listener that forwards to the four touch handlers. onTouchBegan stores the pressed
 * item together with its touch, and the later handlers ignore a touch other than the stored one.
 * Ending, cancelling and leaving the stage all go through releasePressedItem, which clears both
 * fields so that a new press can be claimed.
 */
#include "engine/widget/Menu.h"

#include "engine/frame/Director.h"
#include "engine/widget/ShownOnScreen.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithItems(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    init();
    setAnchorPoint(Vec2(0, 0));
    setPosition(0, 0);
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // A fresh listener on every entry, so that a menu moved inside a touch handler is never
    // registered twice.
    if (listener_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas hold a plain pointer to this menu, so the listener must not outlast it on the
    // dispatcher; onExit takes it off.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
}

void Menu::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    // A touch_ left over from an interrupted press would make onTouchBegan refuse every touch
    // after the next entry.
    releasePressedItem();
    Layer::onExit();
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // The children are kept in drawing order, so the last one is drawn on top: where items
    // overlap, the one the player sees answers.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

// pressed_ is retained, so an item removed from the menu during the press is still alive here; the
// parent test keeps it from firing.
bool Menu::pressedItemHolds(const Vec2& worldPoint) const {
    return pressed_ && pressed_->getParent() == this && pressed_->isVisible() &&
           pressed_->isEnabled() && pressed_->containsWorldPoint(worldPoint);
}

void Menu::releasePressedItem() {
    // The item may already look released because the finger slid off it, and unselected() is then
    // not called a second time.
    if (pressed_ && pressed_->isSelected())
        pressed_->unselected();
    pressed_ = nullptr;
    touch_ = nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !enabled_ || touch_ || !isShownWithAncestors(this))
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    pressed_ = item;
    touch_ = touch;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != touch_.get() || !pressed_)
        return;
    // Sliding off does not end the press: pressed_ stays set, so sliding back onto the item shows
    // it pressed again.
    const bool on = pressedItemHolds(touch->getLocation());
    if (on && !pressed_->isSelected())
        pressed_->selected();
    else if (!on && pressed_->isSelected())
        pressed_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != touch_.get())
        return;
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = pressed_;
    // Decided before the release, because releasePressedItem clears the pressed_ that
    // pressedItemHolds reads. Releasing before activate() lets the call-back find the menu with no
    // press in progress.
    const bool fire = isShownWithAncestors(this) && pressedItemHolds(touch->getLocation());
    releasePressedItem();
    if (fire)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch && touch == touch_.get())
        releasePressedItem();
}

}  // namespace engine
