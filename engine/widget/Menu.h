#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/widget/MenuItem.h"

namespace engine {

// A holder of menu items (its MenuItem children) that turns taps into item call-backs. Like a
// layer it covers the window (content size = window size, anchor (0, 0)); it starts at (0, 0).
//
// Touch rules (one swallowing touch listener at scene-graph priority on the menu, registered
// while the menu is on stage):
// - Touch began: nothing is claimed while the menu or any of its ancestors is hidden, while the
//   menu is disabled, or while another finger is already pressing one of its items. Otherwise
//   the items are asked from the one drawn on top down (the reverse of the children's order:
//   z-order, then order of addition), so where items overlap the one the player sees answers;
//   hidden and disabled items are skipped; the first item asked whose content rectangle holds
//   the touch is pressed (`selected()`) and the touch is claimed.
// - Touch moved: the pressed item shows as pressed only while the finger is on it.
// - Touch ended: if the finger is still on the pressed item (and it is still visible and
//   enabled), the item is released and its call-back fires with the item as the sender;
//   elsewhere it is only released. Touch cancelled only releases it.
// The menu and the item live until the call-back returns, so a call-back may remove either.
class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    const char* getClassName() const override { return "Menu"; }

    // A disabled menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The item a finger is pressing, or null.
    MenuItem* getPressedItem() const { return pressed_.get(); }

    void onEnter() override;
    void onExit() override;

    // The touch handlers of the menu's listener, public so that a view can forward touches.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

  protected:
    Menu() = default;
    bool initWithItems(const std::vector<MenuItem*>& items);

  private:
    // The top-most visible, enabled item under `worldPoint`, or null.
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool pressedItemHolds(const Vec2& worldPoint) const;
    void releasePressedItem();

    bool enabled_ = true;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> pressed_;
    RefPtr<Touch> touch_;
};

}  // namespace engine
