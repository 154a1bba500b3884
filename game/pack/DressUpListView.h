#pragma once

#include <string>

#include "game/drag/VexoListView.h"

// The strip of the packaging screen: twelve gift boxes, or, once the lid is closed, twelve
// ribbons, in a horizontal strip loaded from "baozhuang_list.csb" (its "quyu" bounds the strip).
// Items can be tapped or dragged out; either way they are chosen.
class DressUpListView : public VexoListView {
  public:
    static DressUpListView* create();
    const char* getClassName() const override { return "DressUpListView"; }
    void onRun() override;

    // Fills the strip with the items of `kind` (a DRESS_UP_LIST; any other kind empties it) and
    // slides it in from its far end.
    void onAddList(int kind);

    // The picture of item `n` (1 to 12) of strip `kind`; empty for another kind.
    static std::string itemPicture(int kind, int n);
    // The node name of item `n`, for whoever looks for it in the scene ("hezixuanze_3",
    // "caidaixuanze_7").
    static std::string itemName(int kind, int n);
    static constexpr int kItemCount = 12;

  private:
    DressUpListView() = default;
};
