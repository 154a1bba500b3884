// The machine scene: its screen, and its next button, which hides itself and sends the two
// finished donuts off to the packaging screen.
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/MakeView.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry make;
    make.build = [] { return static_cast<engine::Node*>(MakeView::create()); };
    make.next = [](engine::Node* screen) {
        VexoButtonLayer::getInstance()->onNextVisible(false);
        if (auto* machine = dynamic_cast<MakeView*>(screen))
            machine->addGameOver();
    };
    VexoSceneTable::setEntry(SCENE_MAKE, make);
});

}  // namespace
