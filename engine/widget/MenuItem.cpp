/*
 * Keeps a button's enabled and pressed state, runs its call-back and tests whether a point hits
 * it.
 */
#include "engine/widget/MenuItem.h"

#include "engine/core/RefPtr.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->init();
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // unselected() is virtual, so a subclass also updates its pressed look here.
    if (!enabled && selected_)
        unselected();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    RefPtr<MenuItem> keep(this);
    // A copy, so that a call-back that replaces itself does not destroy the running function.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Testing in the item's own space makes scale count: at scale 2, a 100-wide item is hit across
    // 200 parent units.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace engine
