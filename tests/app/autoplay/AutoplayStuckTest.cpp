// Where the bot gives up: a game in which nothing changes for too long, and a level that takes
// longer than its time. Each ends the run with status 1 and says where it stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/donut/StateDump.h"
#include "app/donut/autoplay/Autoplay.h"
#include "engine/frame/Director.h"
#include "engine/settings/SettingsStore.h"
#include "game/promo/VexoWebService.h"
#include "tests/game/support/FrontTest.h"
#include "tests/support/TempFolder.h"

namespace {

// Frames of the frame interval, as the program runs them headless; the state from the dump.
class FramesHost : public donut::ScriptHost {
  public:
    void runFrames(long long n) override {
        engine::Director* director = engine::Director::getInstance();
        for (long long i = 0; i < n; ++i)
            director->step(director->getAnimationInterval());
    }
    bool screenshot(std::vector<uint8_t>*, std::string* error) override {
        *error = "no pictures here";
        return false;
    }
    std::string stateJson() override {
        return donut::dumpStateJson(engine::Director::getInstance()->getRunningScene());
    }
};

class AutoplayStuck : public FrontTest {
  protected:
    int play(donut::AutoplayOptions options) {
        donut::Autoplay bot(&host, options,
                            [this](const std::string& line) { summaries.push_back(line); });
        const int status = bot.run();
        error = bot.error();
        return status;
    }
    FramesHost host;
    std::vector<std::string> summaries;
    std::string error;
};

TEST_F(AutoplayStuck, AGameWhereNothingHappensIsGivenUpOnAfterTheStallTime) {
    // An empty scene: no screen ever comes.
    donut::AutoplayOptions options;
    options.stallSeconds = 5;
    EXPECT_EQ(play(options), 1);
    EXPECT_EQ(error,
              "stuck at no screen yet (scene 0): nothing changed for 5 s (last: wait 6 "
              "frames)");
    EXPECT_NEAR(director->getTotalTime(), 5.1, 0.2);
    EXPECT_TRUE(summaries.empty());
}

TEST_F(AutoplayStuck, ALevelLongerThanItsTimeFailsAndSaysWhereItWas) {
    // A first start, as the program makes it (without a web service).
    testsupport::TempFolder folder;
    engine::SettingsStore::getInstance()->open(folder.file("data"));
    engine::FileUtils::getInstance()->setWritablePath(folder.file("data"));
    VexoWebService::setBaseUrl("");
    VexoMain::applicationDidFinishLaunching();
    donut::AutoplayOptions options;
    options.model = 1;
    options.levelSeconds = 15;
    EXPECT_EQ(play(options), 1);
    // The front screens take some 10 s; 15 s into the level the first donut is on its way.
    EXPECT_EQ(error.rfind("level 1 did not end within 15 s: at level 1 (model 1), the ", 0), 0u)
        << error;
    EXPECT_NE(error.find("(last: "), std::string::npos) << error;
    EXPECT_TRUE(summaries.empty());
    // The writer lands its last write before the folder goes, not into a folder being removed.
    engine::SettingsStore::getInstance()->close();
}

}  // namespace
