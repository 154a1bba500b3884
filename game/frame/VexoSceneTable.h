#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// What the frame does for one scene (a CURRENTSCENE value): how its screen is built, how the
// button bar looks on it, what the bar's next button does there and what happens when the scene
// is left.
struct VexoSceneEntry {
    // Runs just before the screen is built, after the bar has adapted itself.
    std::function<void()> before;
    // Makes the screen: a fresh, autoreleased view, or null when it cannot be made (the main layer
    // then stays empty). Empty: the scene has no screen.
    std::function<engine::Node*()> build;
    // The studio files the screen loads, those of its build first, then those its stations and
    // pop-ups load on every visit, and the pictures its build makes in code: before the first
    // visit of the scene, what they draw is decoded ahead behind the loading view (later visits
    // go by what the screen asked for during its last stay).
    std::vector<std::string> studioFiles;
    std::vector<std::string> pictures;
    // The pictures that depend on what the player chose before (the show's box and ribbon):
    // asked at every change to the scene and decoded ahead with the others, on every visit.
    std::function<std::vector<std::string>()> chosenPictures;
    // The sound effects the screen, its stations and its pop-ups play (beside those of the frame,
    // which start-up makes ready): decoded ahead while the loading view is shown, so that their
    // first plays are cheap.
    std::vector<std::string> sounds;
    // The button bar is shown on this scene.
    bool barVisible = true;
    // The bar's next and map buttons are shown on this scene.
    bool barButtons = true;
    // What the bar's next button does, given the screen on display (null when there is none).
    // Empty: nothing but the click.
    std::function<void(engine::Node* screen)> next;
    // Runs when a change of scene is asked while this scene is current, before anything is
    // removed, given the screen still on display (null when there is none).
    std::function<void(engine::Node* screen)> leave;
};

// The table of scenes. The frame reads it and includes no screen: each folder that owns a screen
// fills the entries of its scenes (and the view slots it serves, VexoViewSlots) in one function
// that it registers at load time, in a file of its own:
//
//     namespace {
//     const VexoSceneTable::Registration kScenes([] {
//         VexoSceneEntry make;
//         make.build = [] { return static_cast<engine::Node*>(MakeView::create()); };
//         make.next = [](engine::Node* screen) { ... };
//         VexoSceneTable::setEntry(SCENE_MAKE, make);
//     });
//     }
//
// Start-up runs every registered function (fillAll); a reset of the process empties the table and
// the slots, as a process that has not started. A scene nobody filled builds nothing and shows
// the bar with its next and map buttons.
class VexoSceneTable {
  public:
    VexoSceneTable() = delete;

    // Registers `fill` to run at every fillAll(). Meant for a namespace-scope constant: the game
    // is one shared library, so every such constant is made when the library loads.
    class Registration {
      public:
        explicit Registration(void (*fill)());
    };

    // Runs every registered function, in the order they were registered.
    static void fillAll();
    // Empties the table.
    static void clearAll();

    // Makes `entry` the entry of `scene`, replacing the one it had.
    static void setEntry(int scene, VexoSceneEntry entry);
    // The entry of `scene`; a default entry (see VexoSceneEntry) for a scene nobody filled.
    static const VexoSceneEntry& getEntry(int scene);
};
