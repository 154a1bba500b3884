#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// One button of a Menu. It knows whether it is enabled and pressed ("selected") and fires its
// call-back with itself as the sender when activated. Anchor point (0.5, 0.5); its touch area is
// its content rectangle, wherever its transform puts it.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem* sender)>;

    static MenuItem* create(Callback callback = nullptr);

    const char* getClassName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // A disabled item is skipped by its menu. Disabling also releases a pressed item.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Pressed look while a finger is on the item (the menu calls these).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }

    // Fires the call-back (with this item as the sender) when the item is enabled. The item
    // lives until the call-back returns, even if the call-back removes it.
    virtual void activate();

    // True when `worldPoint` (window pixels) lies on the item's content rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;

  protected:
    MenuItem();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
