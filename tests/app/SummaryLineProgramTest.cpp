// The summary lines of `--autoplay` and `--monkey` on standard output when their reader does not
// read: SIGTERM still ends the run at once with 143, and a reader that reads on late gets every
// line, each whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct SummaryRun {
    const char* name;
    std::vector<std::string> mode;  // the options after the common ones
    std::string before;             // logged just before the first summary line is written
    int lines;                      // summary lines of the whole run
};

void PrintTo(const SummaryRun& run, std::ostream* os) {
    *os << run.name;
}

const SummaryRun kRuns[] = {
    {"autoplay", {"--autoplay", "--levels", "2"}, "autoplay: level 1 (model 1) done", 2},
    {"monkey", {"--monkey", "100"}, "monkey: the run is over", 1},
};

std::vector<std::string> gameArgs(const testsupport::TempFolder& dir, const SummaryRun& run) {
    std::vector<std::string> args = {DONUT_PROGRAM, "--headless", "--window",   "540x960",
                                     "--seed",      "5",          "--data-dir", dir.file("data")};
    args.insert(args.end(), run.mode.begin(), run.mode.end());
    return args;
}

// Waits until the log holds `text`, but no longer than two minutes; false when it never came.
bool waitForLog(const std::string& path, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::string log;
    while (!engine::FileUtils::readFile(path, &log) || log.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Reads standard output to its end: the number of "~" lines the test filled it with first, and
// the program's lines after them.
int readAfterFill(ProgramProcess* game, std::vector<std::string>* lines) {
    int filler = 0;
    for (std::string line; game->readLine(&line);) {
        if (line == "~" && lines->empty())
            ++filler;
        else
            lines->push_back(line);
    }
    return filler;
}

class SummaryLineProgram : public ::testing::TestWithParam<SummaryRun> {};

TEST_P(SummaryLineProgram, SigtermEndsARunWhoseReaderStoppedReading) {
    const SummaryRun& run = GetParam();
    testsupport::TempFolder dir;
    ProgramProcess game(gameArgs(dir, run), dir.file("stderr.txt"), true);
    ASSERT_TRUE(game.started());
    game.closeInput();
    ASSERT_GT(game.filledOutput(), 0);
    ASSERT_EQ(game.unreadOutput(), game.outputCapacity()) << "the pipe was not full";
    // The first summary line finds the pipe full; the signal comes while it waits for room
    // (or just before it is written).
    ASSERT_TRUE(waitForLog(dir.file("stderr.txt"), run.before));
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitAtMost(120)) << "SIGTERM did not end a run blocked on its summary";
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // Nothing was read, so nothing of the line got into the pipe.
    std::vector<std::string> lines;
    EXPECT_EQ(readAfterFill(&game, &lines), game.filledOutput() / 2);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_P(SummaryLineProgram, AReaderThatReadsOnLateGetsEveryLineWhole) {
    const SummaryRun& run = GetParam();
    testsupport::TempFolder dir;
    ProgramProcess game(gameArgs(dir, run), dir.file("stderr.txt"), true);
    ASSERT_TRUE(game.started());
    game.closeInput();
    ASSERT_TRUE(waitForLog(dir.file("stderr.txt"), run.before));
    std::vector<std::string> lines;
    EXPECT_EQ(readAfterFill(&game, &lines), game.filledOutput() / 2);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(lines.size(), size_t(run.lines));
    for (size_t i = 0; i < lines.size(); ++i) {
        const engine::JsonDocument doc = engine::JsonDocument::parse(lines[i]);
        ASSERT_TRUE(doc.ok()) << lines[i];
        if (std::string(run.name) == "autoplay")
            EXPECT_EQ(doc.root()["level"].asInt(), int(i) + 1) << lines[i];
        else
            EXPECT_EQ(doc.root()["monkey"]["events"].asInt(), 100) << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SummaryLineProgram, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<SummaryRun>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
