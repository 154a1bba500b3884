#pragma once

#include <string>

// The mold station's pictures and timings, as pure functions of the game data's values.
class MakeMoJuTable {
  public:
    MakeMoJuTable() = delete;

    // The dough ball beside the press and on it, of flavour `yanSe` (1 plain, 2 chocolate).
    static std::string doughPicture(int yanSe);
    // The raw ring the press turns out, of shape `yangShi` (1..4) and flavour `yanSe`: pictures
    // 1 to 8 run shape by shape, plain before chocolate.
    static std::string pressedRingPicture(int yangShi, int yanSe);

    // The press head goes down to this height (studio units) and back, each way in this time (s).
    static constexpr float kPressY = 450.0f;
    static constexpr float kPressSeconds = 0.5f;
    // The pressed ring waits this long after the lever tap, then slides to x = kRingOutX in
    // kRingOutSeconds; the view closes when it is there.
    static constexpr float kRingWaitSeconds = 1.0f;
    static constexpr float kRingOutX = 126.5f;
    static constexpr float kRingOutSeconds = 0.5f;
    // The selection mark grows in this time (s).
    static constexpr float kFlagSeconds = 0.5f;
};
