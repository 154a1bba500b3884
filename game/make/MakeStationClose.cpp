/*
 * Closes a pop-up through its parent view's removeSUINode and hands the machine to `then` from
 * that call's callback.
 */
#include "game/make/MakeStationClose.h"

#include "game/make/MakeView.h"
#include "game/view/VexoBaseView.h"

void MakeStationClose::close(VexoBaseView* station, const std::function<void(MakeView*)>& then) {
    if (!station)
        return;
    auto* parent = dynamic_cast<VexoBaseView*>(station->getParent());
    if (!parent)
        return;
    // A null machine still lets the pop-up close.
    auto* machine = dynamic_cast<MakeView*>(parent);
    parent->removeSUINode(station, ADD_UI_WHOLE, [machine, then] {
        if (machine && then)
            then(machine);
    });
}
