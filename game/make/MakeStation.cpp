/*
 * Builds a station pop-up on its studio file, finds its children, closes it through the view that
 * holds it and fills its step report. No state is kept here: the UI node that loadPanel stores on
 * the view is the one part() searches later, so loadPanel has to run first.
 */
#include "game/make/MakeStation.h"

#include "game/make/MakeView.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"

engine::Node* MakeStation::loadPanel(VexoBaseView* view, const std::string& name,
                                     const std::string& file) {
    view->setName(name);
    view->addGrayLayer();
    engine::Node* root =
        VexoReaderManager::getNodeFromStudio(file, ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    view->setUINode(root);
    view->addChild(root);
    return root;
}

engine::Node* MakeStation::part(const VexoBaseView* view, const std::string& name) {
    return VexoNodeFinder::getChild(view->getUINode(), name);
}

void MakeStation::close(VexoBaseView* station, const std::function<void(MakeView*)>& then) {
    if (!station)
        return;
    auto* parent = dynamic_cast<VexoBaseView*>(station->getParent());
    if (!parent)
        return;
    // Null under another kind of view; the pop-up is still removed and only `then` is skipped.
    auto* machine = dynamic_cast<MakeView*>(parent);
    parent->removeSUINode(station, ADD_UI_WHOLE, [machine, then] {
        if (machine && then)
            then(machine);
    });
}

bool MakeStation::report(VexoStepReport* out, int step, std::vector<VexoStepReport::Value> values) {
    out->kind = VexoStepReport::Kind::Station;
    out->step = step;
    out->donut = 0;
    out->values = std::move(values);
    return true;
}
