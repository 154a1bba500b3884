#pragma once

#include <cstdint>

#include "game/view/VexoBaseView.h"

// The girl's moods on the eating show.
enum GIRL_MOOD : int32_t {
    GIRL_CRAVING = 1,
    GIRL_EATING = 2,
    GIRL_HAPPY = 3,
    GIRL_CRYING = 4,
};

// What a mood plays: its looping studio animation and its sound.
struct GirlMood {
    int32_t mood;
    const char* file;
    // The sound: played once, or for eating started as a loop.
    const char* sound;
    bool startsEatingLoop;
    // Whether the eating loop stops when the girl turns to this mood.
    bool stopsEatingLoop;
    // Whether asking for the mood she is already in does nothing.
    bool skippedWhenAlready;
};

// The girl behind the table of the eating show: one looping animation of her mood at a time,
// placed at the bottom centre of the window. She is built craving.
class ShowGirlView : public VexoBaseView {
  public:
    static ShowGirlView* create();
    const char* getClassName() const override { return "ShowGirlView"; }
    void onRun() override;
    // Leaving the stage while eating ends the eating sound with her.
    void onExit() override;

    void addChan();  // craving
    void addChi();   // eating
    void addXiao();  // happy
    void addKu();    // crying

    int32_t getMood() const { return mood_; }
    // The animation node of the current mood (a child of the girl), or null.
    engine::Node* getAnimation() const { return animation_; }

    // The mood's entry of the table (null outside 1..4).
    static const GirlMood* moodOf(int32_t mood);
    static constexpr const char* kEatingLoop = "chidongxi.mp3";

  private:
    ShowGirlView() = default;
    void turn(int32_t mood);

    int32_t mood_ = GIRL_CRAVING;
    engine::Node* animation_ = nullptr;
};
