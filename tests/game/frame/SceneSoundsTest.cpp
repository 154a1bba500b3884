// The sounds each scene readies ahead cover what the game's tables play on its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/JIANGZHI_STEP.h"
#include "game/make/MakeJiangZhiTable.h"
#include "game/make/MakeRouMianTable.h"
#include "game/make/MakeStepTable.h"
#include "game/make/MakeYouZhaTable.h"
#include "game/pack/ShowGirlView.h"
#include "tests/game/GameTest.h"

namespace {

class SceneSoundsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The tests read the sound lists out of the scene entries, so the table has to be filled
        // first.
        VexoSceneTable::fillAll();
    }
};

// The effects the tables of the machine's stations and of the show name.
std::vector<std::string> machineTableSounds() {
    std::vector<std::string> sounds = {MakeStepTable::kConveyorSound};
    for (const char* name : {"mianfen", "niunai", "jidan", "huangyou", "tang", "qiaokeli"}) {
        // Six ingredients in two kinds with two sounds each give 24 entries. Empty and repeated
        // names may be among them; the test skips those.
        for (int kind : {1, 2}) {
            const RouMianIngredient pour = MakeRouMianTable::ingredient(name, kind);
            sounds.push_back(pour.loopSound);
            sounds.push_back(pour.onceSound);
        }
    }
    // The sound depends on how long the side has fried, so each tick up to and including the last
    // is asked for, and no stage is missed.
    for (int ticks = 0; ticks <= MakeYouZhaTable::kFullTicks; ++ticks)
        sounds.push_back(MakeYouZhaTable::side(ticks).sound);
    for (int step : {JIANGZHI_STEP_TOPPING1, JIANGZHI_STEP_TOPPING2})
        sounds.push_back(MakeJiangZhiTable::pourAt(step).sound);
    return sounds;
}

std::vector<std::string> showTableSounds() {
    std::vector<std::string> sounds;
    for (int mood : {GIRL_CRAVING, GIRL_EATING, GIRL_HAPPY, GIRL_CRYING}) {
        // A mood without an entry yields null and is passed over; the minimum count in the test
        // then reveals the gap.
        if (const GirlMood* m = ShowGirlView::moodOf(mood))
            sounds.push_back(m->sound);
    }
    return sounds;
}

TEST_F(SceneSoundsTest, EverySoundTheTablesNameIsReadiedByTheSceneThatPlaysIt) {
    struct Case {
        int scene;
        std::vector<std::string> named;
        // Guards against a check that passes on nothing: with empty tables the inner loop would
        // have no sound to look for. The show lists four moods and needs 4, so each mood must name
        // a sound of its own.
        size_t least;  // distinct sounds the tables must name at least
    };
    const Case cases[] = {{SCENE_MAKE, machineTableSounds(), 8},
                          {SCENE_SHOW, showTableSounds(), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::vector<std::string>& readied = VexoSceneTable::getEntry(c.scene).sounds;
        std::vector<std::string> distinct;
        for (const std::string& sound : c.named) {
            // An empty name means there is no sound to ready, and a repeated one must not count
            // twice towards the minimum.
            if (sound.empty() ||
                std::find(distinct.begin(), distinct.end(), sound) != distinct.end())
                continue;
            distinct.push_back(sound);
            EXPECT_NE(std::find(readied.begin(), readied.end(), sound), readied.end()) << sound;
        }
        EXPECT_GE(distinct.size(), c.least) << "the tables were read";
    }
}

}  // namespace
