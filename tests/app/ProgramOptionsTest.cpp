// The program's command line: the monkey's number of events, the pacing of headless frames, the
// video, and what they do not go with; the data folder of each kind of run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/donut/ProgramOptions.h"

namespace {

// An empty `error` marks a row that must parse, so the 0 given as `monkey` in the failing rows is
// never compared.
struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    long long monkey;   // the events parsed, when it parses
    const char* error;  // a part of the message, when it does not
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

// The options of `donut ARGS...`: whether they parse, with what was wrong in `error`.
bool parse(const std::vector<std::string>& args, donut::ProgramOptions* o, std::string* error) {
    std::vector<std::string> words = {"donut"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    return donut::parseProgramOptions(int(argv.size()), argv.data(), o, error);
}

class MonkeyOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(MonkeyOptions, ParseOrSayWhy) {
    const OptionsCase& c = GetParam();
    donut::ProgramOptions o;
    std::string error;
    const bool ok = parse(c.args, &o, &error);
    if (*c.error == '\0') {
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(o.monkey, c.monkey);
    } else {
        ASSERT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Both ends of the range are tried from outside: 0 and 100000001 fail with the limits 1 and
// 100000000. Without the option the count is 0, a value the option itself refuses. The names
// become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    All, MonkeyOptions,
    ::testing::Values(
        OptionsCase{"none", {"--headless"}, 0, ""},
        OptionsCase{"events", {"--headless", "--monkey", "50000", "--seed", "3"}, 50000, ""},
        OptionsCase{"one", {"--monkey", "1"}, 1, ""},
        OptionsCase{"zero", {"--monkey", "0"}, 0, "--monkey wants a number of events"},
        OptionsCase{"too_many", {"--monkey", "100000001"}, 0, "from 1 to 100000000"},
        OptionsCase{"not_a_number", {"--monkey", "lots"}, 0, "not \"lots\""},
        OptionsCase{"missing", {"--monkey"}, 0, "--monkey"},
        OptionsCase{"with_autoplay", {"--monkey", "5", "--autoplay"}, 0, "not with"},
        OptionsCase{"with_a_script", {"--monkey", "5", "--script", "x"}, 0, "not with"},
        OptionsCase{"with_the_demo", {"--demo", "--monkey", "5"}, 0, "not with"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacingOptions, ParseOrSayWhy) {
    const struct {
        std::vector<std::string> args;
        bool realtime, paced;
        const char* error;  // a part of the message, when it does not parse
    } cases[] = {
        {{"--headless"}, false, false, ""},
        {{"--headless", "--paced", "--autoplay"}, false, true, ""},
        {{"--headless", "--realtime"}, true, false, ""},
        {{"--paced"}, false, false, "add --headless"},
        {{"--headless", "--paced", "--realtime"}, false, false, "choose one"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.args)
            line += w + " ";
        SCOPED_TRACE(line);
        donut::ProgramOptions o;
        std::string error;
        const bool ok = parse(c.args, &o, &error);
        if (*c.error == '\0') {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(o.realtime, c.realtime);
            EXPECT_EQ(o.paced, c.paced);
        } else {
            ASSERT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// A video is of a headless run that ends by itself: one without a script or the bot would go
// on until it is interrupted.
TEST(VideoOptions, ParseOrSayWhy) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // a part of the message, when it does not parse
    } cases[] = {
        {{"--headless", "--video", "v.mp4", "--script", "s"}, ""},
        {{"--headless", "--video", "v.mp4", "--script", "-"}, ""},
        {{"--headless", "--video", "v.mp4", "--autoplay"}, ""},
        {{"--headless", "--video", "v.mp4", "--monkey", "10"}, ""},
        {{"--headless", "--video", "v.mp4"}, "add --autoplay or --script"},
        {{"--headless", "--video", "v.mp4", "--demo"}, "add --autoplay or --script"},
        {{"--video", "v.mp4", "--script", "s"}, "add --headless"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.args)
            line += w + " ";
        SCOPED_TRACE(line);
        donut::ProgramOptions o;
        std::string error;
        const bool ok = parse(c.args, &o, &error);
        if (*c.error == '\0') {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(o.video, "v.mp4");
        } else {
            ASSERT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The runs that play by themselves get a temporary data folder of their own (made by the
// program) unless they are given one; every other run keeps the player's settings.
TEST(DataFolderOptions, SelfPlayGetsATemporaryFolderUnlessGivenOne) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string before = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/home/player/.data", 1);
    const struct {
        std::vector<std::string> args;
        bool temporary;
        const char* dataDir;
    } cases[] = {
        {{}, false, "/home/player/.data/donut"},
        {{"--headless", "--script", "x"}, false, "/home/player/.data/donut"},
        {{"--autoplay"}, true, ""},
        {{"--headless", "--monkey", "5"}, true, ""},
        {{"--headless", "--autoplay", "--profile", "p.json"}, true, ""},
        {{"--autoplay", "--data-dir", "/d"}, false, "/d"},
        {{"--monkey", "5", "--data-dir", "/d"}, false, "/d"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.args)
            line += w + " ";
        SCOPED_TRACE(line);
        donut::ProgramOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.args, &o, &error)) << error;
        o.finish();
        EXPECT_EQ(o.temporaryDataDir, c.temporary);
        EXPECT_EQ(o.dataDir, c.dataDir);
    }
    if (saved)
        ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
