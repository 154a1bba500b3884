/*
 * Maps a station node's name to a factory and runs that factory on a match, so a pop-up is built
 * only when its own station is asked for.
 */
#include "game/make/MakeStationViews.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "game/make/MakeJiangZhiView.h"
#include "game/make/MakeMoJuView.h"
#include "game/make/MakeRouMianView.h"
#include "game/make/MakeYouZhaView.h"

namespace {

using Factory = std::function<engine::Node*()>;

// Station node → its pop-up.
const std::vector<std::pair<std::string, Factory>>& stations() {
    // Built on the first call and kept for later ones. The names must equal those
    // MakeStepTable::stationName gives, since MakeView passes the tapped node's name.
    static const std::vector<std::pair<std::string, Factory>> kStations = {
        {"jiqi1", [] { return static_cast<engine::Node*>(MakeRouMianView::create()); }},
        {"jiqi2", [] { return static_cast<engine::Node*>(MakeMoJuView::create()); }},
        {"jiqi3", [] { return static_cast<engine::Node*>(MakeYouZhaView::create()); }},
        {"jiqi4", [] { return static_cast<engine::Node*>(MakeJiangZhiView::create()); }},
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
