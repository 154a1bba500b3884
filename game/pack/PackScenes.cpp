// The packaging and show scenes and the screenshot pop-up of the button bar. Leaving the
// packaging screen, for whatever scene, freezes its filled box for the show; its next button
// goes on to the show, which hides the bar.
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoViewSlots.h"
#include "game/pack/DressUpView.h"
#include "game/pack/PrintScreenView.h"
#include "game/pack/SaveFaceView.h"
#include "game/pack/ShowView.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry dressUp;
    dressUp.build = [] { return static_cast<engine::Node*>(DressUpView::create()); };
    dressUp.next = [](engine::Node*) {
        VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, true);
    };
    dressUp.leave = [](engine::Node* screen) {
        if (auto* packaging = dynamic_cast<SaveFaceView*>(screen))
            packaging->onSaveFace();
    };
    VexoSceneTable::setEntry(SCENE_DRESSUP, dressUp);

    VexoSceneEntry show;
    show.barVisible = false;
    show.build = [] { return static_cast<engine::Node*>(ShowView::create()); };
    VexoSceneTable::setEntry(SCENE_SHOW, show);

    VexoViewSlots::printScreen = []() -> engine::Node* { return PrintScreenView::create(); };
});

}  // namespace
