#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/view/VexoStepReport.h"

namespace engine {
class Node;
class Scene;
class Texture;
}  // namespace engine

class VexoBaseView;

namespace donut {

// The game's state as one line of JSON (docs/program.md): the scene value, virtual time and
// frames, every field of the play-through record, the machine screen and the open station as
// they report themselves (VexoStepReport; null until a view reports), the achievement ladder,
// the pop-ups open on the pop-up layer, the sound switch and the language. `scene` is the
// running scene, where the root layers are looked up.
std::string dumpStateJson(const engine::Scene* scene);

// The topmost view under `node` (the node included) that reports the given kind, its report
// in `report`; drawing order, so a later match wins. Null when none does.
const VexoBaseView* findStepReporter(const engine::Node* node, VexoStepReport::Kind kind,
                                     VexoStepReport* report);

// The pictures of the play-through record's captures, by field name, for scene dumps.
std::vector<std::pair<const engine::Texture*, std::string>> capturePictureNames();

}  // namespace donut
