#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/view/VexoStepReport.h"

class MakeView;
class VexoBaseView;

namespace engine {
class Node;
}

// What the machine's station and comparison pop-ups share: how one is built on its studio file
// and how it ends.
class MakeStation {
  public:
    MakeStation() = delete;

    // Names `view`, dims the screen behind it and loads `file` as its UI node, centred and at the
    // fit scale of the 680 × 1024 design. Returns the UI node.
    static engine::Node* loadPanel(VexoBaseView* view, const std::string& name,
                                   const std::string& file);
    // The child named `name` of the view's UI node, or null (and one warning: the art lacks it).
    static engine::Node* part(const VexoBaseView* view, const std::string& name);

    // The pop-up pops out of the machine screen that holds it (the whole UI shrinks away), and
    // `then` runs on the machine while the pop-up still has its parent, just before it is
    // removed: that is where the level goes on (changeStep, or the next pop-up). Does nothing for
    // a pop-up that is not on a view or is already closing; `then` is skipped when the parent is
    // no machine screen.
    static void close(VexoBaseView* station, const std::function<void(MakeView*)>& then);

    // Fills `out` as a station's report: kind Station, `step` and the further `values`; true.
    static bool report(VexoStepReport* out, int step,
                       std::vector<VexoStepReport::Value> values = {});
};
