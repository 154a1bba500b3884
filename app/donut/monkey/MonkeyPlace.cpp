/*
 * Names the place the game is in: a pop-up found among the scene's classes wins, otherwise the
 * bot's name for the screen is used. It also lists the places and tells which of them need an
 * order.
 */
#include "app/donut/monkey/MonkeyPlace.h"

#include <iterator>
#include <utility>

#include "app/donut/autoplay/BotMoves.h"

namespace donut {

namespace {

// Dialogs and pop-ups by their view class, above whatever screen they cover.
constexpr std::pair<const char*, const char*> kPopUps[] = {
    {"TuiChuView", "exit-dialog"},
    {"AppView", "app-wall"},
    {"YinSiZhengCeKuangView", "policy-viewer"},
    {"YinSiView", "consent"},
    {"PingFenView", "rating"},
    {"KeFuView", "customer-service"},
    {"AchievementView", "achievements"},
    {"PrintScreenView", "screenshot"},
    {"CaiNiXiHuanView", "guess-you-like"},
    {"AddMoreView", "more-games"},
};

// Of the pop-up names above, only "rating" and "guess-you-like" are listed here; the others can be
// answered by of() but are not offered by places().
constexpr const char* kPlaces[] = {
    "home",  "model-selection", "rating",     "order",     "machine",     "dough",          "mold",
    "fryer", "decoration",      "comparison", "packaging", "eating-show", "guess-you-like",
};

const char* popUpName(const std::string& cls) {
    for (const auto& [view, name] : kPopUps) {
        if (cls == view)
            return name;
    }
    return nullptr;
}

}  // namespace

std::string MonkeyPlace::of(const BotState& s, const std::vector<std::string>& classes) {
    // Searched from the end, so the last pop-up in the list wins: KeFuView followed by TuiChuView
    // gives "exit-dialog".
    for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
        if (const char* name = popUpName(*it))
            return name;
    }
    return BotMoves::screenName(s);
}

std::vector<std::string> MonkeyPlace::places() {
    return std::vector<std::string>(std::begin(kPlaces), std::end(kPlaces));
}

bool MonkeyPlace::needsOrder(const std::string& place) {
    return place == "order" || place == "comparison";
}

}  // namespace donut
