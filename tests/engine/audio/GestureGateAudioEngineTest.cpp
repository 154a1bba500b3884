/*
 * Puts a gate in front of a recording engine and checks what reaches it before and after unlock().
 * While locked, a play is lost and counted, and playEffect returns 0 as its handle, while
 * preloads, volume changes and stops pass straight through.
 */
#include <gtest/gtest.h>

#include "engine/audio/GestureGateAudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"

using engine::GestureGateAudioEngine;
using engine::RecordingAudioEngine;

TEST(GestureGateAudioEngine, PlaysBeforeTheFirstGestureAreDroppedNotQueued) {
    RecordingAudioEngine inner;
    GestureGateAudioEngine gate(&inner);
    EXPECT_EQ(gate.playEffect("click.mp3", false, 1, 0, 1), 0u);
    gate.playBackgroundMusic("home.mp3", true);
    // What makes no sound goes through at once.
    gate.preloadEffect("fry.mp3");
    gate.setBackgroundMusicVolume(0.5f);
    gate.stopAllEffects();
    // The preload is absent here because the recorder lists it apart, in preloaded().
    EXPECT_EQ(inner.calls(),
              (std::vector<std::string>{"setBackgroundMusicVolume 0.50", "stopAllEffects"}));
    EXPECT_EQ(inner.preloaded(), std::vector<std::string>{"fry.mp3"});
    EXPECT_EQ(gate.droppedPlays(), 2u);

    gate.unlock();
    // Empties the record, so that the two calls counted below can only be plays made after
    // unlock().
    inner.clear();
    // Nothing asked for before the gesture comes out now; new plays do.
    const unsigned handle = gate.playEffect("dough.mp3", true, 1, 0, 1);
    EXPECT_NE(handle, 0u);
    gate.playBackgroundMusic("machine.mp3", true);
    ASSERT_EQ(inner.calls().size(), 2u);
    EXPECT_NE(inner.calls()[0].find("playEffect dough.mp3"), std::string::npos) << inner.calls()[0];
    EXPECT_EQ(inner.music(), "machine.mp3");
    EXPECT_EQ(gate.droppedPlays(), 2u);
}
