/*
 * Checks the sound manager against an audio engine that records requests, so each test can compare
 * what was asked for with what the manager remembers. The recorder has to be made current before
 * the manager is used. The manager keeps a list of running loops, each with its name and the
 * engine's id, and stops them through that list. Turning sound off empties the list and sets the
 * music volume to 0, while the music itself goes on.
 */
#include "game/view/VexoSoundManager.h"

#include "engine/audio/RecordingAudioEngine.h"
#include "game/view/VexoBaseView.h"
#include "tests/game/GameTest.h"

namespace {

class VexoSoundManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::AudioEngine::setCurrent(&audio);
    }
    int effectsStarted(const std::string& file) {
        int n = 0;
        for (const auto& c : audio.calls()) {
            // A search from position 0 only is a starts-with test. The space after the name keeps
            // a longer file name with the same beginning from being counted.
            if (c.rfind("playEffect " + file + " ", 0) == 0)
                ++n;
        }
        return n;
    }
    VexoSoundManager* sound() { return VexoSoundManager::getInstance(); }
    engine::RecordingAudioEngine audio;
};

TEST_F(VexoSoundManagerTest, WithSoundOffNothingPlaysAndNoLoopIsKept) {
    sound()->onStopSound();
    sound()->onPlayEffect("click_btn.mp3");
    sound()->onPlayLoopEffect("chuansong.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    // Clears what was recorded so far, so the next check sees only what stopping the loop asks
    // for, which is nothing.
    audio.clear();
    sound()->onStopLoopEffect("chuansong.mp3");
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(effectsStarted("click_btn.mp3"), 0);
}

TEST_F(VexoSoundManagerTest, LoopsOfOneNameStopOneAtATimeOldestFirst) {
    sound()->onPlayLoopEffect("daoyeti.mp3");
    sound()->onPlayLoopEffect("jiaobanji.mp3");
    sound()->onPlayLoopEffect("daoyeti.mp3");
    ASSERT_EQ(sound()->getLoopEffects().size(), 3u);
    // The ids are read before the stop, since the list shifts: afterwards "jiaobanji.mp3" is at
    // index 0 and the newer "daoyeti.mp3" at index 1.
    const unsigned oldest = sound()->getLoopEffects()[0].id;
    const unsigned newest = sound()->getLoopEffects()[2].id;
    sound()->onStopLoopEffect("daoyeti.mp3");
    ASSERT_EQ(sound()->getLoopEffects().size(), 2u);
    EXPECT_EQ(sound()->getLoopEffects()[1].id, newest);
    EXPECT_EQ(audio.calls().back(), "stopEffect " + std::to_string(oldest));
    // Ends the two loops left and empties the list as well, so no id of a stopped loop is kept.
    sound()->onStopAllEffect();
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_TRUE(audio.playing().empty());
}

TEST_F(VexoSoundManagerTest, SwitchingSoundOffAndOnBringsTheMusicBack) {
    sound()->onPlayBgSound("sound/bg.mp3");
    sound()->onStopSound();
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0);
    EXPECT_EQ(audio.music(), "sound/bg.mp3");  // still running, silently
    // Only the volume changes, so the music is heard again from where it has got to and is not
    // started anew.
    sound()->onPlaySound();
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1);
    sound()->onStopSound();
    sound()->onPlayBgSound("sound/bg.mp3");  // started while off: silent at once
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0);
}

TEST_F(VexoSoundManagerTest, AViewPlaysAThrottledEffectAtMostTwiceASecond) {
    VexoBaseView* view = VexoBaseView::create();
    scene->addChild(view);
    // The effect is asked for on each of 180 frames, which is 3 seconds. Two a second allow 6
    // starts, and 5 are accepted to leave room for frame timing.
    for (int i = 0; i < 60 * 3; ++i) {
        view->onPlayEffect("roumian.mp3");
        frame();
    }
    const int played = effectsStarted("roumian.mp3");
    EXPECT_GE(played, 5);
    EXPECT_LE(played, 6);
}

// What the audio engine is asked, without its handle.
std::string request(const std::string& call) {
    // When the call has no " ->", find gives npos and the whole text is returned.
    return call.substr(0, call.find(" ->"));
}

TEST_F(VexoSoundManagerTest, EffectsPlayAtFullGainCentredOnceOrLooping) {
    sound()->onPlayEffect("click_btn.mp3");
    sound()->onPlayLoopEffect("chuansong.mp3");
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(request(audio.calls()[0]),
              "playEffect click_btn.mp3 loop=0 pitch=1.00 pan=0.00 gain=1.00");
    EXPECT_EQ(request(audio.calls()[1]),
              "playEffect chuansong.mp3 loop=1 pitch=1.00 pan=0.00 gain=1.00");
}

TEST_F(VexoSoundManagerTest, SoundOffSilencesTheLoopsAndSoundOnDoesNotRestartThem) {
    sound()->onPlayLoopEffect("daoyeti.mp3");
    sound()->onPlayLoopEffect("jiaobanji.mp3");
    // The record now begins just before sound goes off, so the final loop over it covers the
    // switch off, the switch on and the late stop.
    audio.clear();
    sound()->onStopSound();
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0);
    // Turning sound on brings back the music volume only. A loop that should go on has to be
    // started again by whoever wants it.
    sound()->onPlaySound();
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    sound()->onStopLoopEffect("daoyeti.mp3");  // nothing left to stop
    for (const std::string& call : audio.calls())
        EXPECT_EQ(call.rfind("stopEffect", 0), std::string::npos) << call;
}

}  // namespace
