// The frame's own scenes: the logo, and the level map, which has no screen and shows the button
// bar without its next and map buttons.
#include "game/frame/LogoView.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry logo;
    logo.barVisible = false;
    logo.before = [] { VexoSDKManager::onAllInit(); };
    logo.build = [] { return static_cast<engine::Node*>(LogoView::create()); };
    logo.pictures = {LogoView::kPicture};
    VexoSceneTable::setEntry(SCENE_LOGO, logo);

    VexoSceneEntry map;
    map.barButtons = false;
    VexoSceneTable::setEntry(SCENE_MAP, map);
});

}  // namespace
