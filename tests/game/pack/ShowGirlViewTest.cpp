// The girl's moods: which animation and sound each brings, and which ones a repeat skips.
#include "game/pack/ShowGirlView.h"

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "game/view/VexoSoundManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

// The mood table is checked on its own first, without a scene; the fixture then puts a real view
// on the stage and judges it by what a recording audio engine has logged. Sounds are counted over
// the whole test, so the craving sound that comes with the new view is part of each total. A mood
// change swaps the animation node, and a skipped repeat shows in the same node staying and no new
// log entry.
TEST(ShowGirlMoods, EachMoodHasItsAnimationAndSound) {
    struct Case {
        int mood;
        const char* file;
        const char* sound;
        bool loops, stopsLoop, skipped;
    };
    const Case cases[] = {
        {GIRL_CRAVING, "chi_chan_animate.csb", "xiao.mp3", false, false, false},
        {GIRL_EATING, "chi_chi_aniamte.csb", "chidongxi.mp3", true, false, true},
        {GIRL_HAPPY, "chi_xiao_animate.csd.csb", "gaoxing.mp3", false, true, true},
        {GIRL_CRYING, "chi_ku_animate.csb", "shengqi.mp3", false, true, true},
    };
    for (const Case& c : cases) {
        const GirlMood* m = ShowGirlView::moodOf(c.mood);
        ASSERT_NE(m, nullptr) << c.mood;
        EXPECT_STREQ(m->file, c.file);
        EXPECT_STREQ(m->sound, c.sound);
        EXPECT_EQ(m->startsEatingLoop, c.loops) << c.mood;
        EXPECT_EQ(m->stopsEatingLoop, c.stopsLoop) << c.mood;
        EXPECT_EQ(m->skippedWhenAlready, c.skipped) << c.mood;
    }
    // A number that names no mood gives null instead of some default row.
    EXPECT_EQ(ShowGirlView::moodOf(0), nullptr);
    EXPECT_EQ(ShowGirlView::moodOf(5), nullptr);
}

class ShowGirlViewTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
        // The recorder has to be current before the view exists, because the first craving sound
        // is played during set-up and the tests count it.
        engine::AudioEngine::setCurrent(&audio);
        girl = ShowGirlView::create();
        scene->addChild(girl.get());
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start of an entry, so whatever follows the
        // prefix, such as the handle, does not matter.
        for (const std::string& call : audio.calls())
            n += call.rfind(prefix, 0) == 0;
        return n;
    }
    // Declared before the view, so it is destroyed after the fixture has let go of its reference
    // to the view.
    engine::RecordingAudioEngine audio;
    engine::RefPtr<ShowGirlView> girl;
};

TEST_F(ShowGirlViewTest, ARepeatedMoodIsSkippedButCravingIsNot) {
    ASSERT_EQ(girl->getMood(), GIRL_CRAVING);
    ASSERT_EQ(girl->getChildrenCount(), 1u);
    girl->addChan();
    // One from set-up and one from addChan(): craving is the mood whose repeat is not skipped.
    EXPECT_EQ(count("playEffect xiao.mp3"), 2);
    girl->addChi();
    engine::Node* eating = girl->getAnimation();
    girl->addChi();
    EXPECT_EQ(girl->getAnimation(), eating);
    EXPECT_EQ(count("playEffect chidongxi.mp3 loop=1"), 1);
    girl->addXiao();
    girl->addXiao();
    EXPECT_EQ(count("playEffect gaoxing.mp3"), 1);
    // The first addXiao() stops the loop; the second is skipped and stops nothing.
    EXPECT_EQ(count("stopEffect"), 1) << "the eating loop stopped once";
    EXPECT_EQ(girl->getChildrenCount(), 1u) << "one animation at a time";
    EXPECT_EQ(girl->getMood(), GIRL_HAPPY);
}

TEST_F(ShowGirlViewTest, LeavingTheStageWhileEatingEndsTheEatingSound) {
    girl->addChi();
    const std::string& started = audio.calls().back();
    ASSERT_EQ(started.rfind("playEffect chidongxi.mp3 loop=1", 0), 0u);
    // The entry ends in "-> " and the handle, so an ending of "-> 7" yields 7. The stop must name
    // that very handle.
    const unsigned handle = unsigned(std::stoul(started.substr(started.rfind("-> ") + 3)));
    girl->removeFromParent();
    EXPECT_EQ(audio.calls().back(), "stopEffect " + std::to_string(handle));
}

}  // namespace
