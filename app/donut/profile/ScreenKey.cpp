/*
 * Names what is on screen by joining a fixed word for the scene number with the class name of the
 * view in front. topView() looks through the scene's layers in a fixed order and stops at the
 * first hit: loading view, pop-ups, station, plain screen. It goes by the C++ type of the nodes,
 * not by their names.
 */
#include "app/donut/profile/ScreenKey.h"

#include <iterator>

#include "app/donut/StateDump.h"
#include "engine/scene/Scene.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"

namespace donut {

namespace {

// Looks at direct children only and returns the first of the type, or null, in which case
// topView() goes on to the next layer.
template <typename Layer>
const Layer* rootLayer(const engine::Scene* scene) {
    for (const auto& child : scene->getChildren()) {
        if (const auto* layer = dynamic_cast<const Layer*>(child.get()))
            return layer;
    }
    return nullptr;
}

// The class of the view on top, or null.
const char* topView(const engine::Scene* scene) {
    if (const auto* effects = rootLayer<VexoEffectLayer>(scene)) {
        for (const auto& child : effects->getChildren()) {
            if (dynamic_cast<const LoadingView*>(child.get()))
                return child->getClassName();
        }
    }
    if (const auto* popups = rootLayer<VexoUiLayer>(scene)) {
        const auto& children = popups->getChildren();
        // Walks from the back so that the last view in the list wins; children that are not views
        // are skipped.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (dynamic_cast<const VexoBaseView*>(it->get()))
                return (*it)->getClassName();
        }
    }
    const auto* main = rootLayer<VexoMainLayer>(scene);
    const engine::Node* screen = main ? main->getUINode() : nullptr;
    if (!screen)
        return nullptr;
    VexoStepReport report;
    if (const VexoBaseView* station =
            findStepReporter(screen, VexoStepReport::Kind::Station, &report))
        return station->getClassName();
    return screen->getClassName();
}

}  // namespace

const char* sceneWord(int scene) {
    static constexpr const char* kWords[] = {"none",    "logo",      "home", "map",   "select",
                                             "machine", "packaging", "show", "trophy"};
    // Nine words cover 0 to 8, so 4 gives "select", while -1 and 9 both give "none".
    if (scene < 0 || scene >= int(std::size(kWords)))
        return "none";
    return kWords[scene];
}

std::string screenKey(int scene, const engine::Scene* running) {
    std::string key = sceneWord(scene);
    if (const char* view = running ? topView(running) : nullptr)
        key.append("/").append(view);
    return key;
}

}  // namespace donut
