#pragma once

#include "game/drag/VexoListIconView.h"

// One gift box or ribbon of the packaging screen's strip. Its icon number is the box or ribbon
// number kept in the game data; its icon style the strip it belongs to (a DRESS_UP_LIST).
class DressUpListIconView : public VexoListIconView {
  public:
    static DressUpListIconView* create();
    const char* getClassName() const override { return "DressUpListIconView"; }

    // Chooses the item: a box is stored and drawn, a ribbon stored and tied (and the button
    // bar's next button shown); the item's picture first flies into place from where the item
    // is (the drag copy's place while it is being dragged).
    void onClick() override;

  private:
    DressUpListIconView() = default;
    // Where the flight starts, window pixels.
    engine::Vec2 startPoint() const;
};
