#include "game/make/MakeStationViews.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "game/make/MakeRouMianView.h"

namespace {

using Factory = std::function<engine::Node*()>;

// Station node → its pop-up.
const std::vector<std::pair<std::string, Factory>>& stations() {
    static const std::vector<std::pair<std::string, Factory>> kStations = {
        {"jiqi1", [] { return static_cast<engine::Node*>(MakeRouMianView::create()); }},
    };
    return kStations;
}

}  // namespace

engine::Node* MakeStationViews::create(const std::string& station) {
    for (const auto& [name, make] : stations()) {
        if (station == name)
            return make();
    }
    return nullptr;
}
