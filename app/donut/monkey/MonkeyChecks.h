#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotScene.h"

namespace engine {
class SettingsStore;
}

namespace donut {

// What must hold after every monkey event, each check answering "" when it holds or what is
// wrong.
class MonkeyChecks {
  public:
    MonkeyChecks() = delete;

    // At most one exit dialog ("tuichu_view") and one dragged copy ("drop_view") on the scene
    // (`all`: every node, as `find **/*` answers).
    static std::string sceneProblem(const std::vector<BotNode>& all);
    // The settings file's text reads back as the settings the game holds: a JSON object whose
    // members are all true/false or whole numbers, each equal to the store's value.
    static std::string settingsProblem(const std::string& text, const engine::SettingsStore& store);
    // The settings file at `path`: readable and as above. A file that is not there yet is fine
    // until it has been seen once (`seen` is set then).
    static std::string settingsFileProblem(const std::string& path,
                                           const engine::SettingsStore& store, bool* seen);
};

}  // namespace donut
