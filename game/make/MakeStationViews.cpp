#include "game/make/MakeStationViews.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace {

using Factory = std::function<engine::Node*()>;

// Station node → its pop-up.
const std::vector<std::pair<std::string, Factory>>& stations() {
    static const std::vector<std::pair<std::string, Factory>> table = {};
    return table;
}

}  // namespace

engine::Node* MakeStationViews::create(const std::string& station) {
    for (const auto& [name, make] : stations()) {
        if (station == name)
            return make();
    }
    return nullptr;
}
