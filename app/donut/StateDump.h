#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
class Texture;
}  // namespace engine

namespace donut {

// The game's state as one line of JSON (docs/program.md): the scene value, virtual time and
// frames, every field of the play-through record, the machine screen and the open station as
// they report themselves (VexoStepReport; null until a view reports), the achievement ladder,
// the pop-ups open on the pop-up layer, the sound switch and the language. `scene` is the
// running scene, where the root layers are looked up.
std::string dumpStateJson(const engine::Scene* scene);

// The pictures of the play-through record's captures, by field name, for scene dumps.
std::vector<std::pair<const engine::Texture*, std::string>> capturePictureNames();

}  // namespace donut
