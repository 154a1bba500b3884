// The real program under the monkey in the test build: a few thousand random events on every
// screen and pop-up with every check holding, and a broken check ending the run with what broke,
// at which event, where and with which seed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/donut/monkey/MonkeyPlace.h"
#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct MonkeyRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string log;                 // standard error
};

MonkeyRun runMonkey(const testsupport::TempFolder& dir, const std::string& events,
                    const std::string& seed) {
    ProgramProcess game({DONUT_PROGRAM, "--headless", "--window", "540x960", "--log-level",
                         "warning", "--data-dir", dir.file("data"), "--pictures-dir",
                         dir.file("pictures"), "--seed", seed, "--monkey", events},
                        dir.file("stderr.txt"));
    MonkeyRun run;
    if (!game.started())
        return run;
    game.closeInput();
    // The one line comes at the end, minutes later under the test build: it waits in the pipe.
    run.status = game.wait();
    for (std::string line; game.readLine(&line);)
        run.lines.push_back(line);
    engine::FileUtils::readFile(dir.file("stderr.txt"), &run.log);
    return run;
}

TEST(MonkeyProgram, EveryScreenAndPopUpTakesRandomEventsWithEveryCheckHolding) {
    testsupport::TempFolder dir;
    const MonkeyRun run = runMonkey(dir, "2000", "1");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.log;
    EXPECT_EQ(run.log.find("AddressSanitizer"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    ASSERT_EQ(run.lines.size(), 1u) << "one coverage line and nothing else on standard output";
    const engine::JsonDocument doc = engine::JsonDocument::parse(run.lines[0]);
    ASSERT_TRUE(doc.ok()) << run.lines[0];
    const engine::JsonValue m = doc.root()["monkey"];
    EXPECT_EQ(m["events"].asInt(), 2000);
    EXPECT_EQ(m["seed"].asInt(), 1);
    const engine::JsonValue screens = m["screens"];
    long long sum = 0;
    for (const std::string& place : screens.keys())
        sum += screens[place].asInt64();
    EXPECT_EQ(sum, 2000) << "every event counted once";
    std::vector<std::string> wanted = donut::MonkeyPlace::places();
    for (const char* popUp : {"consent", "exit-dialog", "app-wall", "achievements"})
        wanted.push_back(popUp);
    for (const std::string& place : wanted)
        EXPECT_GT(screens[place].asInt(), 0) << place << " got no event: " << run.lines[0];
}

// A seed that once broke a check, run up to the event after which it broke.
struct BrokenSeed {
    const char* seed;
    const char* events;
    const char* what;
};

void PrintTo(const BrokenSeed& c, std::ostream* os) {
    *os << "seed " << c.seed << ", " << c.events << " events";
}

class MonkeySeeds : public ::testing::TestWithParam<BrokenSeed> {};

TEST_P(MonkeySeeds, HoldsPastWhereItOnceBroke) {
    testsupport::TempFolder dir;
    const BrokenSeed& c = GetParam();
    const MonkeyRun run = runMonkey(dir, c.events, c.seed);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << c.what << "\n" << run.log;
    ASSERT_EQ(run.lines.size(), 1u) << run.log;
    const engine::JsonDocument doc = engine::JsonDocument::parse(run.lines[0]);
    ASSERT_TRUE(doc.ok()) << run.lines[0];
    EXPECT_EQ(doc.root()["monkey"]["events"].asInt(), std::stoi(c.events)) << run.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    MonkeyProgram, MonkeySeeds,
    ::testing::Values(
        // Two fingers on a more-games button opened two app walls (the second at -11), then the
        // back key's exit dialog came over them at -10: drawn on top, it never got a touch and
        // the model selection was never reached (seed 120 did the same at event 4503, with the
        // fryer open beneath). Since the placeholder pack's buttons moved, neither seed leads
        // there any more, nor does any of seeds 1 to 360 in 3000 events: what holds the touch
        // order is the exit dialog's and the app wall's own tests; the seed stays as a run of
        // every check.
        BrokenSeed{"387", "1104", "the exit dialog over two app walls took no touch"}),
    [](const ::testing::TestParamInfo<BrokenSeed>& info) {
        return std::string("Seed") + info.param.seed;
    });

TEST(MonkeyProgram, ABrokenCheckEndsTheRunSayingWhatWhenWhereAndTheSeed) {
    testsupport::TempFolder dir;
    // A folder where the settings file belongs: the game plays on with its defaults, but the
    // file can never be read back.
    std::filesystem::create_directories(std::filesystem::path(dir.file("data")) / "settings.json");
    const MonkeyRun run = runMonkey(dir, "500", "9");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.log;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.log;
    for (const char* part : {"monkey: the settings file", "cannot be read", "at event 1 (",
                             "on \"consent\"", "(seed 9)"})
        EXPECT_NE(run.log.find(part), std::string::npos) << part << " in: " << run.log;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("\"events\": 1,"), std::string::npos) << run.lines[0];
}

}  // namespace
