/*
 * Builds the strip of boxes or ribbons from an item kind and a running number. onAddList() makes
 * the icons, names them and gives them their pictures, then hands them to the base list, which
 * lays them out. The static helpers give the same paths and names to code outside the strip.
 */
#include "game/pack/DressUpListView.h"

#include <vector>

#include "game/drag/LIST_DIRECTION.h"
#include "game/pack/DRESS_UP_LIST.h"
#include "game/pack/DressUpListIconView.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

DressUpListView* DressUpListView::create() {
    return initView(new DressUpListView());
}

void DressUpListView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("baozhuang_list.csb", ALIGN_CENTER,
                                                            SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
}

std::string DressUpListView::itemPicture(int kind, int n) {
    if (kind == DRESS_UP_LIST_HEZI)
        return "dount/BZ/hzxuanze/hezixuanze_" + std::to_string(n) + ".png";
    // Ribbon 7 has the picture "caidai_7.png" in the folder "caidaixuanze", but the node name
    // "caidaixuanze_7".
    if (kind == DRESS_UP_LIST_CAIDAI)
        return "dount/BZ/caidaixuanze/caidai_" + std::to_string(n) + ".png";
    return "";
}

std::string DressUpListView::itemName(int kind, int n) {
    return std::string(kind == DRESS_UP_LIST_HEZI ? "hezixuanze_" : "caidaixuanze_") +
           std::to_string(n);
}

void DressUpListView::onAddList(int kind) {
    // For another kind this stays empty and is still passed on, which is how the strip gets
    // emptied.
    std::vector<engine::RefPtr<VexoListIconView>> icons;
    if (kind == DRESS_UP_LIST_HEZI || kind == DRESS_UP_LIST_CAIDAI) {
        for (int n = 1; n <= kItemCount; ++n) {
            DressUpListIconView* icon = DressUpListIconView::create();
            icon->setIconNum(n);
            icon->setListView(this);
            icon->setIconStyle(kind);
            icon->addFile(itemPicture(kind, n));
            icon->setName(itemName(kind, n));
            icons.emplace_back(icon);
        }
    }
    setIsDroped(true);
    addIconView(icons, LIST_DIRECTION_HORIZONTAL);
    onRunEndSlideStart();
}
