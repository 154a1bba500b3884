#pragma once

#include <string>
#include <vector>

namespace engine {
class JsonValue;
}

namespace donut {

// A donut as the play-through record holds it: the order's fields (prefix XuQiu) or the made
// donut's.
struct BotDonut {
    int yanSe = 0;     // dough flavour: 1 plain, 2 chocolate
    int yangShi = 0;   // ring shape 1..4
    int jiang = 0;     // glaze 1..8 (0: none)
    int caiLiao1 = 0;  // drizzle 1..6 (0: none)
    int caiLiao2 = 0;  // sprinkles 7..12 (0: none)

    bool operator==(const BotDonut&) const = default;
};

// What the bot reads of the game's state dump (docs/program.md) to decide where to touch.
struct BotState {
    int scene = 0;    // CURRENTSCENE: 0 before the first screen, 1 logo, 2 home, 4 model
                      // selection, 5 machine, 6 packaging, 7 eating show
    double time = 0;  // virtual seconds since start
    long long frame = 0;
    int selectModel = 0;
    int dressHeZi = 0;
    int dressCaiDai = 0;
    BotDonut order;
    BotDonut made;
    bool savedFace = false;
    bool savedDonut1 = false;
    bool savedDonut2 = false;
    // The machine screen's step and donut number; 0 when not on the machine.
    int makeStep = 0;
    int donut = 0;
    // The open station or comparison: its class ("" for none) and step; the fryer's look,
    // turn and pause; the comparison's points so far.
    std::string station;
    int stationStep = 0;
    int fryerLook = 0;
    int fryerTurned = 0;
    bool fryerPaused = false;
    int points = 0;  // achievement points in all
    int rung = 0;    // achievement rungs reached
    std::vector<std::string> popups;
    // The loading view covers the screen and takes every touch (read from the scene, not the
    // state dump).
    bool loading = false;

    // Reads a state dump; members it lacks keep their defaults.
    static BotState fromJson(const engine::JsonValue& state);
    bool hasPopUp(const std::string& cls) const;
    // The screen and its step, as one text: it changes when the screen moves on.
    std::string stepKey() const;
    // Everything but the clock, as one text: it changes whenever the game does something.
    std::string progressKey() const;
};

}  // namespace donut
