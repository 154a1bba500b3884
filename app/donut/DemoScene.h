#pragma once

namespace engine {
class Scene;
}

namespace donut {

// The scene the program shows until the game's own first screen plugs in: a donut that turns,
// sprinkles that orbit it, a title, a button ("button") that shows and hides a star ("star")
// and counts taps ("taps"), a ball ("ball") to drag with a streak behind it, and a fountain of
// particles. Its pictures are drawn in code, so it needs no assets.
engine::Scene* buildDemoScene();

}  // namespace donut
