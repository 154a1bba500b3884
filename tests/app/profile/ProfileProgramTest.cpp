// The real program's --profile: a level to an order played by the autoplay, with and without
// drawing, and the report it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;

struct ProfileCase {
    const char* name;
    const char* window;
    bool draw;
    int width, height;
    bool paced = false;  // --paced: the rest of each frame's interval to the decode-ahead
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileProgram : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileProgram, ReportsEachScreensFramesAndTheLevel) {
    const ProfileCase& c = GetParam();
    testsupport::TempFolder dir;
    std::vector<std::string> args = {
        DONUT_PROGRAM, "--headless", "--window", c.window,     "--log-level",
        "warning",     "--seed",     "2",        "--data-dir", dir.file("data"),
        "--autoplay",  "--model",    "2",        "--profile",  dir.file("profile.json")};
    if (!c.draw)
        args.push_back("--no-draw");
    if (c.paced) {
        args.push_back("--paced");
        args[5] = "info";  // the --log-level, for the line on the pacing
    }
    ProgramProcess game(args, dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    std::vector<std::string> lines;
    for (std::string line; game.readLine(&line);)
        lines.push_back(line);
    const int status = game.wait();
    std::string log, text;
    engine::FileUtils::readFile(dir.file("stderr.txt"), &log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    ASSERT_EQ(lines.size(), 1u);
    const JsonDocument summary = JsonDocument::parse(lines[0]);
    ASSERT_TRUE(engine::FileUtils::readFile(dir.file("profile.json"), &text)) << log;
    const JsonDocument doc = JsonDocument::parse(text);
    ASSERT_TRUE(doc.ok()) << doc.error() << "\n" << text;
    const JsonValue p = doc.root();
    SCOPED_TRACE(text);

    EXPECT_EQ(p["window"][0].asInt(), c.width);
    EXPECT_EQ(p["window"][1].asInt(), c.height);
    EXPECT_EQ(p["drawn"].asBool(!c.draw), c.draw);
    EXPECT_EQ(p["pacing"].asString(), c.paced ? "paced" : "none");
    // A first visit of every screen has pictures to decode ahead: paced, some frames waited.
    long long waited = -1, paced = -1;
    const size_t at = log.find("donut: paced: ");
    if (at != std::string::npos)
        std::sscanf(log.c_str() + at, "donut: paced: %lld of %lld frames", &waited, &paced);
    if (c.paced) {
        EXPECT_GT(waited, 0) << log;
        EXPECT_EQ(paced, p["frames"].asInt()) << "every frame is paced";
    } else {
        EXPECT_EQ(at, std::string::npos) << "only a paced run says how it was paced";
    }
    EXPECT_GT(p["rss_kib"]["start"].asInt(), 10'000);
    ASSERT_EQ(p["levels"].size(), 1u);
    const JsonValue level = p["levels"][0];
    EXPECT_EQ(level["level"].asInt(), 1);
    // The level as the summary line times it, within the loading view's wait.
    EXPECT_NEAR(level["virtual_s"].asDouble(), summary.root()["time"].asDouble(), 1.0);
    EXPECT_NEAR(level["frames"].asDouble(), level["virtual_s"].asDouble() * 60, 1.0);
    EXPECT_GT(level["show_virtual_s"].asDouble(), 30);
    EXPECT_LT(level["show_virtual_s"].asDouble(), level["virtual_s"].asDouble());
    EXPECT_GT(level["wall_s"].asDouble(), level["show_wall_s"].asDouble());
    EXPECT_GT(level["rss_kib"].asInt(), 10'000);

    // Every frame is under one screen, a build or not; the stations and the show are among them.
    long long frames = 0;
    long long builds = 0;
    std::set<std::string> names;
    for (size_t i = 0; i < p["screens"].size(); ++i) {
        const JsonValue s = p["screens"][i];
        names.insert(s["screen"].asString());
        frames += s["frames"].asInt();
        builds += s["builds"].asInt();
        EXPECT_EQ(s["build_us"].isNull(), s["builds"].asInt() == 0) << s["screen"].asString();
        // The slow frames' time is their kinds' and the rest, never more.
        const JsonValue slow = s["slow_us"];
        EXPECT_LE(slow["frames"].asInt(), s["frames"].asInt());
        EXPECT_GE(slow["other"].asDouble(), 0);
        EXPECT_LE(slow["decode"].asDouble() + slow["texture"].asDouble(),
                  slow["update_us"].asDouble() + 1e-3);
        const JsonValue update = s["update_us"];
        EXPECT_LE(update["p50"].asDouble(), update["p99"].asDouble());
        EXPECT_LE(update["p99"].asDouble(), update["max"].asDouble());
        EXPECT_EQ(s["draw_us"].isNull(), !c.draw) << s["screen"].asString();
    }
    EXPECT_EQ(frames + builds, p["frames"].asInt());
    // From the home screen: the selection, the machine, the packaging and the show at least.
    EXPECT_GE(builds, 4);
    for (const char* screen :
         {"machine/MakeRouMianView", "machine/MakeYouZhaView", "machine/MakeDuiBiView",
          "packaging/DressUpView", "show/ShowView", "machine/LoadingView"})
        EXPECT_EQ(names.count(screen), 1u) << screen;
}

// A drawn run is left to the documented profile command: drawing every frame of a level on the
// software renderer under the sanitizers takes minutes. ProfileRunTest holds the drawing's timing.
INSTANTIATE_TEST_SUITE_P(Runs, ProfileProgram,
                         ::testing::Values(ProfileCase{"NotDrawn", "1080x1920", false, 1080, 1920},
                                           ProfileCase{"PacedNotDrawn", "1080x1920", false, 1080,
                                                       1920, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileProgramOptions, TheProfileMeasuresAHeadlessAutoplay) {
    testsupport::TempFolder dir;
    const std::vector<std::vector<std::string>> wrong = {
        {"--profile", dir.file("p.json")},                             // not headless
        {"--headless", "--profile", dir.file("p.json")},               // no autoplay
        {"--headless", "--autoplay", "--no-draw"},                     // no profile
        {"--autoplay", "--profile", dir.file("p.json"), "--no-draw"},  // not headless
    };
    for (const auto& extra : wrong) {
        std::vector<std::string> args = {DONUT_PROGRAM, "--data-dir", dir.file("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        ProgramProcess game(args, dir.file("stderr.txt"));
        ASSERT_TRUE(game.started());
        game.closeInput();
        const int status = game.wait();
        std::string log;
        engine::FileUtils::readFile(dir.file("stderr.txt"), &log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << extra[0] << ": " << log;
        EXPECT_NE(log.find("--"), std::string::npos) << log;
    }
}

}  // namespace
