// The same log line again and again is written once and then counted over 10 s of the log's
// clock, which the frame driver moves on with game time and the tests move by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogRepeats.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "tests/engine/LogCapture.h"

using engine::Log;
using engine::LogLevel;
using engine::LogRepeats;

namespace {

constexpr const char* kHttpFail = "http fail: not an http or https address (policy)";

std::string counted(const std::string& line, const char* tail) {
    return line + " \u2026 " + tail;
}

// Each test starts from a fresh log: no line seen, the clock at 0.
class LogRepeatsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetRegistry::resetAll(); }
    void TearDown() override { engine::ResetRegistry::resetAll(); }
};

}  // namespace

// The policy viewer without a web service: a failure every 5/32 s (64 in ten seconds, a time
// step that adds up exactly) while it is open.
TEST_F(LogRepeatsTest, ALineRepeatedSeveralTimesASecondIsWrittenOnceThenCountedEveryTenSeconds) {
    enginetest::LogCapture log(LogLevel::Info);
    for (int i = 0; i < 64; ++i) {
        ENGINE_LOG_INFO("http fail: %s (%s)", "not an http or https address", "policy");
        Log::advanceClock(5.0 / 32);
    }
    ASSERT_EQ(log.lines, std::vector<std::string>(
                             {kHttpFail, counted(kHttpFail, "63 more in the last 10 s")}));

    // Still failing: one count a window, never the line again.
    for (int i = 0; i < 64; ++i) {
        ENGINE_LOG_INFO("http fail: %s (%s)", "not an http or https address", "policy");
        Log::advanceClock(5.0 / 32);
    }
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2], counted(kHttpFail, "64 more in the last 10 s"));

    // Quiet for a window: forgotten without a word, and the next failure is written in full.
    Log::advanceClock(10);
    Log::advanceClock(10);
    EXPECT_EQ(log.lines.size(), 3u);
    ENGINE_LOG_INFO("http fail: %s (%s)", "not an http or https address", "policy");
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[3], kHttpFail);
}

TEST_F(LogRepeatsTest, DifferentLinesAreAllWrittenAndEachCountsItsOwnRepeats) {
    enginetest::LogCapture log(LogLevel::Info);
    for (int i = 0; i < 100; ++i)
        ENGINE_LOG_WARN("line %d", i);
    ASSERT_EQ(log.lines.size(), 100u);
    EXPECT_EQ(log.lines[42], "line 42");

    log.lines.clear();
    for (int i = 0; i < 9; ++i) {
        ENGINE_LOG_INFO("a");
        ENGINE_LOG_INFO("b");
        if (i % 3 == 0)
            ENGINE_LOG_INFO("c %d", i);
    }
    EXPECT_EQ(log.lines, std::vector<std::string>({"a", "b", "c 0", "c 3", "c 6"}));
    Log::advanceClock(10);
    EXPECT_EQ(log.lines, std::vector<std::string>({"a", "b", "c 0", "c 3", "c 6",
                                                   counted("a", "8 more in the last 10 s"),
                                                   counted("b", "8 more in the last 10 s")}));
}

// A count is written at the first frame or line after its window, and before the sink changes
// or at the program's end (flushRepeats), saying how long its window ran by then.
TEST_F(LogRepeatsTest, CountsAreWrittenWhenTheWindowEndsOrWhenTheLogIsFlushed) {
    struct Case {
        const char* what;
        void (*end)();
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a frame after the window",
         [] { engine::Director::getInstance()->advance(6); },
         {"x", counted("x", "3 more in the last 10 s")}},
        {"the next line after the window",
         [] {
             Log::advanceClock(6.25);
             ENGINE_LOG_WARN("y");
         },
         {"x", counted("x", "3 more in the last 10 s"), "y"}},
        {"a flush before the window ends",
         [] { Log::flushRepeats(); },
         {"x", counted("x", "3 more in the last 4.5 s")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetRegistry::resetAll();
        enginetest::LogCapture log;
        for (int i = 0; i < 4; ++i) {
            ENGINE_LOG_WARN("x");
            Log::advanceClock(1.125);
        }
        EXPECT_EQ(log.lines, std::vector<std::string>({"x"}));
        c.end();
        EXPECT_EQ(log.lines, c.after);
    }
}

TEST_F(LogRepeatsTest, ANewSinkGetsTheCountsOfTheOldOneFirstAndSeesEveryLineAfresh) {
    std::vector<std::string> before;
    {
        enginetest::LogCapture first;
        for (int i = 0; i < 3; ++i)
            ENGINE_LOG_ERROR("disk full");
        before = first.lines;
        Log::setSink([&before](LogLevel, const std::string& line) { before.push_back(line); });
        EXPECT_EQ(before, std::vector<std::string>({"disk full"}))
            << "the count went to the first sink";
        ASSERT_EQ(first.lines.size(), 2u);
        EXPECT_EQ(first.lines[1], counted("disk full", "2 more"));  // no time passed
        ENGINE_LOG_ERROR("disk full");
        EXPECT_EQ(before, std::vector<std::string>({"disk full", "disk full"}));
    }
}

// A count has the level of its line; counts of one moment go out in the order of their texts.
TEST(LogRepeats, ACountCarriesTheLevelOfItsLine) {
    LogRepeats repeats;
    std::vector<std::pair<LogLevel, std::string>> out;
    const LogRepeats::Emit emit = [&](LogLevel level, const std::string& line) {
        out.emplace_back(level, line);
    };
    EXPECT_TRUE(repeats.admit(0, LogLevel::Error, "e", emit));
    EXPECT_TRUE(repeats.admit(0, LogLevel::Debug, "d", emit));
    EXPECT_FALSE(repeats.admit(1, LogLevel::Error, "e", emit));
    EXPECT_FALSE(repeats.admit(2, LogLevel::Debug, "d", emit));
    EXPECT_TRUE(out.empty());
    repeats.expire(10, emit);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], std::make_pair(LogLevel::Debug, counted("d", "1 more in the last 10 s")));
    EXPECT_EQ(out[1], std::make_pair(LogLevel::Error, counted("e", "1 more in the last 10 s")));
}

// Texts watched at once are bounded: past the bound the counts are told early and the texts
// forgotten, so a run of ever-new lines holds no growing table.
TEST(LogRepeats, TheTextsWatchedAtOnceAreBounded) {
    LogRepeats repeats;
    std::vector<std::string> out;
    const LogRepeats::Emit emit = [&](LogLevel, const std::string& line) { out.push_back(line); };
    EXPECT_TRUE(repeats.admit(0, LogLevel::Info, "again", emit));
    EXPECT_FALSE(repeats.admit(0, LogLevel::Info, "again", emit));
    for (size_t i = 1; i < LogRepeats::kMaxTracked; ++i)
        EXPECT_TRUE(repeats.admit(0, LogLevel::Info, "new " + std::to_string(i), emit));
    EXPECT_EQ(repeats.trackedCount(), LogRepeats::kMaxTracked);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(repeats.admit(0, LogLevel::Info, "one too many", emit));
    EXPECT_EQ(out, std::vector<std::string>({counted("again", "1 more")}));
    EXPECT_EQ(repeats.trackedCount(), 1u);
}
