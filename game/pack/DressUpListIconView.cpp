/*
 * Turns a choice of a strip item into game state and a picture flight. onClick() stores the item's
 * number in VexoData, then asks the SaveFaceView that holds the strip to fly the item's picture
 * from startPoint() into place.
 */
#include "game/pack/DressUpListIconView.h"

#include "game/drag/VexoListView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/pack/DRESS_UP_LIST.h"
#include "game/pack/SaveFaceView.h"
#include "game/state/VexoData.h"
#include "game/view/ViewCreate.h"

DressUpListIconView* DressUpListIconView::create() {
    return initView(new DressUpListIconView());
}

engine::Vec2 DressUpListIconView::startPoint() const {
    const engine::Node* from = this;
    // During a drag the list's dragged copy is the start, so the flight begins under the finger,
    // not at the icon's place in the strip.
    if (VexoListView* list = getListView(); list && list->getDropingView())
        from = list->getDropingView();
    const engine::Node* parent = from->getParent();
    return parent ? parent->convertToWorldSpace(from->getPosition()) : from->getPosition();
}

void DressUpListIconView::onClick() {
    VexoListView* list = getListView();
    auto* screen = dynamic_cast<SaveFaceView*>(list ? list->getParent() : nullptr);
    VexoData* data = VexoData::getInstance();
    if (getIconStyle() == DRESS_UP_LIST_HEZI) {
        // Stored before the flight starts, because the landing reads the number back from VexoData
        // to pick the pictures.
        data->setDressHeZi(getIconNum());
        if (screen)
            screen->addHeZi(true, this, startPoint());
    } else if (getIconStyle() == DRESS_UP_LIST_CAIDAI) {
        data->setDressCaiDai(getIconNum());
        if (screen)
            screen->addCaiDai(true, this, startPoint());
        VexoButtonLayer::getInstance()->onNextVisible(true);
    }
}
