#pragma once

#include <string>

#include "game/make/YOUZHA_STEP.h"
#include "game/make/YOUZHA_TYPE.h"

// What a lamp of the fryer does: lit and still, or blinking (fading between 100 and 255 every
// second).
enum class YouZhaLight { Still, Blinking };

// One side of the ring after a number of 0.1 s ticks in the oil (the pauses while the ring is
// held out do not count).
struct YouZhaSide {
    // The three bars all grow by 1 % a tick and stop at 100 %.
    int percent = 0;
    // The first bar goes at the golden mark, the second at the burnt mark; the third stays.
    bool bar1Shown = true;
    bool bar2Shown = true;
    YOUZHA_TYPE look = YOUZHA_TYPE_RAW;
    YOUZHA_STEP step = YOUZHA_STEP_FRYING;
    YouZhaLight green = YouZhaLight::Still;
    YouZhaLight red = YouZhaLight::Still;
    // Which looping warning sound runs: "lvdeng.mp3" while golden, "hongdeng.mp3" once burnt.
    const char* sound = "";
};

// The fryer's rules, as pure functions: the ring's pictures and the course of one side over the
// progress bar's time.
class MakeYouZhaTable {
  public:
    MakeYouZhaTable() = delete;

    // The ring of shape `yangShi` (1..4) and flavour `yanSe` (1 plain, 2 chocolate) in `look`:
    // per shape picture 1 is burnt, 2 and 3 golden, 4 and 5 raw (plain, chocolate).
    static std::string ringPicture(int look, int yangShi, int yanSe);
    // The side after `ticks` ticks: raw and frying below the golden mark, golden (green light
    // blinking) from it, burnt (red light blinking, green still) from the burnt mark, and the red
    // light still, though its sound goes on, from the full bar.
    static YouZhaSide side(int ticks);

    static constexpr float kTickSeconds = 0.1f;
    static constexpr int kGoldenTicks = 50;
    static constexpr int kBurntTicks = 85;
    static constexpr int kFullTicks = 100;
    // The lamps' blink: down to this opacity and back, each half in this time (s).
    static constexpr int kBlinkOpacity = 100;
    static constexpr float kBlinkSeconds = 0.5f;
    // A fresh ring slides in from this x (studio units) in this time (s).
    static constexpr float kRingInX = 544.0f;
    static constexpr float kRingInSeconds = 0.5f;
};
