#pragma once

#include <array>
#include <string>

#include "game/make/MakeXuQiu.h"

// One category of the comparison of a made donut with its order.
struct DuiBiCategory {
    // The donut node's layer that blinks ("jiang", "cailiao1", "cailiao2"), or "" for the ring,
    // which blinks as a whole.
    std::string layer;
    // When it is judged, in seconds after the judging starts.
    float delay = 0;
    // Whether the made donut agrees with the order in it.
    bool agrees = false;
    // Whether the made donut shows it (the ring always; a layer only when it was applied).
    bool made = false;
    // Points the made donut earns in it: 10 when it shows it and agrees, else 0.
    int points = 0;
};

// The judging of a made donut against its order, as pure functions: ring (shape and flavour
// together) at once, glaze at 1.2 s, drizzle at 2.4 s and sprinkles at 3.6 s.
class MakeDuiBiTable {
  public:
    MakeDuiBiTable() = delete;

    static std::array<DuiBiCategory, 4> judge(const MakeXuQiu& made, const MakeXuQiu& ordered);
    // The points earned once `seconds` of the judging have passed.
    static int pointsBy(const std::array<DuiBiCategory, 4>& categories, float seconds);
    // The sum of all the categories' points (at most 40).
    static int total(const std::array<DuiBiCategory, 4>& categories);

    static constexpr int kPointsPerCategory = 10;
    // The judging starts this long after the view opens, and the view closes this long after.
    static constexpr float kStartSeconds = 0.5f;
    static constexpr float kCloseSeconds = 4.8f;
    // Each blink: to green or red and back to white, each half in this time (s), three times.
    static constexpr float kBlinkHalfSeconds = 0.2f;
    static constexpr int kBlinks = 3;
};
