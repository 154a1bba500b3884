#pragma once

#include <string>

#include "game/make/MAKE_STEP.h"

// What the machine shows when a level enters a step: the conveyor transition that carries the
// half-made donut into the new station.
struct MakeTransition {
    // The transition's studio file, played once; empty when the step has none.
    std::string file;
    // The picture given to its sprite "tiantianquan"; empty for the finished donut, which is
    // painted from the game data instead.
    std::string picture;
    // The name the loaded transition node gets on the machine.
    std::string nodeName;
    // Whether the conveyor sound runs for 1 s with it.
    bool conveyorSound = false;
};

// The machine screen's tables, as pure functions of the step and the donut being made.
class MakeStepTable {
  public:
    MakeStepTable() = delete;

    // The station node of a step ("jiqi1" for the dough step … "jiqi4" for decoration), or ""
    // for the order and done steps.
    static std::string stationName(int step);
    // The step whose station is `name`, or 0 for a name that is no station.
    static int stationStep(const std::string& name);
    // The transition into `step` for donut number `donut` (1 or 2) of dough flavour `yanSe`
    // (1 plain, 2 chocolate) and ring shape `yangShi` (1..4).
    static MakeTransition transition(int step, int donut, int yanSe, int yangShi);
    // The sparkle on the active station: "xuanguan" + n + ".plist", n = 1..4.
    static std::string sparkleFile(int n);

    // The name of the transition node of the half-made donut; finished donuts keep their own.
    static constexpr const char* kTransitionName = "jiqi_animte";
    // The conveyor's looping sound and how long it runs, in seconds.
    static constexpr const char* kConveyorSound = "chuansong.mp3";
    static constexpr float kConveyorSeconds = 1.0f;
};
