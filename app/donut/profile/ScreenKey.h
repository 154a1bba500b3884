#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace donut {

// The word for a scene value in reports: "logo", "home", "map", "select", "machine",
// "packaging", "show", "trophy", or "none" (before the first screen and for a value the game
// does not have).
const char* sceneWord(int scene);

// The screen a frame shows, for the profile: the scene's word and the view on top, joined by
// "/": the loading view while it covers a change of screen ("select/LoadingView"), else the last
// view on the pop-up layer, else the open station or comparison on the machine, else the
// screen's own view ("machine/MakeYouZhaView", "home/HomeView"); only the word when no view is
// up yet.
std::string screenKey(int scene, const engine::Scene* running);

}  // namespace donut
