// The real program plays by itself under the test build: two levels of each model (to an order
// with mistakes), and every summary line is checked against the rules of the game: the points a
// comparison gives for what was made, the rung the ladder gives for the points, no locked item
// ordered or used, the mistakes it says it made, and the captured pictures and the screens'
// pictures it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::JsonDocument;
using engine::JsonValue;

struct Donut {
    int yanSe = 0, yangShi = 0, jiang = 0, caiLiao1 = 0, caiLiao2 = 0;
};

Donut donutOf(const JsonValue& v, const std::string& prefix) {
    return {v[prefix + "TianQuanYanSe"].asInt(), v[prefix + "TianQuanYangShi"].asInt(),
            v[prefix + "TianQuanJiang"].asInt(), v[prefix + "TianQuanCaiLiao1"].asInt(),
            v[prefix + "TianQuanCaiLiao2"].asInt()};
}

// The comparison's rule: 10 points for each category of the made donut that agrees with the
// order (the ring: shape and flavour; a glaze or topping that was not applied agrees with none).
int comparisonPoints(const Donut& made, const Donut& order) {
    int points = 0;
    points += made.yangShi == order.yangShi && made.yanSe == order.yanSe ? 10 : 0;
    points += made.jiang != 0 && made.jiang == order.jiang ? 10 : 0;
    points += made.caiLiao1 != 0 && made.caiLiao1 == order.caiLiao1 ? 10 : 0;
    points += made.caiLiao2 != 0 && made.caiLiao2 == order.caiLiao2 ? 10 : 0;
    return points;
}

// The achievement ladder: the item each rung opens and the points in all that reach it.
struct Rung {
    const char* type;
    int value;
    int total;
};
constexpr Rung kLadder[] = {{"xingzhuang", 3, 40}, {"jiang", 7, 90},      {"jiang", 5, 150},
                            {"cailiao1", 5, 220},  {"cailiao2", 8, 300},  {"xingzhuang", 4, 390},
                            {"jiang", 3, 490},     {"jiang", 1, 600},     {"cailiao1", 3, 720},
                            {"cailiao1", 1, 850},  {"cailiao2", 10, 990}, {"cailiao2", 12, 1140}};

int rungsReached(int points) {
    int reached = 0;
    for (const Rung& r : kLadder)
        reached += points >= r.total;
    return reached;
}

bool locked(const std::string& type, int value, int points) {
    for (const Rung& r : kLadder) {
        if (type == r.type && value == r.value)
            return points < r.total;
    }
    return false;
}

// The items of a donut that a player picks, none of which may be locked at `points`.
void expectOpen(const Donut& d, int points, const std::string& what) {
    EXPECT_FALSE(locked("xingzhuang", d.yangShi, points)) << what << " shape " << d.yangShi;
    EXPECT_FALSE(locked("jiang", d.jiang, points)) << what << " glaze " << d.jiang;
    EXPECT_FALSE(locked("cailiao1", d.caiLiao1, points)) << what << " drizzle " << d.caiLiao1;
    EXPECT_FALSE(locked("cailiao2", d.caiLiao2, points)) << what << " sprinkles " << d.caiLiao2;
}

// A picture written by the run: a PNG with something opaque in it.
void expectPicture(const fs::path& path) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::AssetPaths::readFile(path.string(), &bytes)) << path;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithPngBytes(bytes.data(), bytes.size())) << path;
    int opaque = 0;
    for (size_t i = 3; i < image->getDataSize(); i += 4)
        opaque += image->getData()[i] > 200;
    EXPECT_GT(opaque, 100) << path;
}

// A mistake the summary describes, checked against the donut it names.
void expectMistakeShows(const std::string& mistake, const std::vector<Donut>& made,
                        const std::vector<Donut>& orders) {
    int donut = 0, got = 0, wanted = 0;
    char rest[64] = "";
    ASSERT_EQ(std::sscanf(mistake.c_str(), "donut %d, %63[^\n]", &donut, rest), 2) << mistake;
    ASSERT_TRUE(donut == 1 || donut == 2) << mistake;
    const Donut& m = made[size_t(donut - 1)];
    const Donut& o = orders[size_t(donut - 1)];
    const std::string what = rest;
    if (std::sscanf(rest, "mold: shape %d instead of %d", &got, &wanted) == 2) {
        EXPECT_EQ(m.yangShi, got) << mistake;
        EXPECT_EQ(o.yangShi, wanted) << mistake;
        EXPECT_NE(got, wanted) << mistake;
    } else if (std::sscanf(rest, "decoration: glaze %d instead of %d", &got, &wanted) == 2) {
        EXPECT_EQ(m.jiang, got) << mistake;
        EXPECT_EQ(o.jiang, wanted) << mistake;
        EXPECT_NE(got, wanted) << mistake;
    } else if (what == "decoration: no sprinkles") {
        EXPECT_EQ(m.caiLiao2, 0) << mistake;
    } else {
        EXPECT_EQ(what, "fryer: a burnt ring into the bin");
    }
}

struct AutoplayRun {
    const char* name;
    int model;
    const char* mistakes;
    const char* seed;
};

void PrintTo(const AutoplayRun& r, std::ostream* os) {
    *os << r.name;
}

class AutoplayProgram : public ::testing::TestWithParam<AutoplayRun> {};

TEST_P(AutoplayProgram, PlaysTwoLevelsByTheRulesOfTheGame) {
    const AutoplayRun& run = GetParam();
    testsupport::TempFolder dir;
    const fs::path shots = fs::path(dir.path()) / "shots";
    ProgramProcess game(
        {DONUT_PROGRAM, "--headless", "--window", "540x960", "--log-level", "warning", "--data-dir",
         dir.file("data"), "--seed", run.seed, "--autoplay", "--model", std::to_string(run.model),
         "--levels", "2", "--mistakes", run.mistakes, "--shots", shots.string()},
        dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    std::vector<std::string> lines;
    for (std::string line; game.readLine(&line);)
        lines.push_back(line);
    const int status = game.wait();
    std::string log;
    engine::FileUtils::readFile(dir.file("stderr.txt"), &log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    ASSERT_EQ(lines.size(), 2u) << "one summary line a level and nothing else on standard output";

    int points = 0;  // in all, as the ladder counts them
    int mistakes = 0;
    for (int n = 1; n <= 2; ++n) {
        const JsonDocument doc = JsonDocument::parse(lines[size_t(n - 1)]);
        ASSERT_TRUE(doc.ok()) << lines[size_t(n - 1)];
        const JsonValue s = doc.root();
        SCOPED_TRACE(lines[size_t(n - 1)]);
        EXPECT_EQ(s["level"].asInt(), n);
        EXPECT_EQ(s["model"].asInt(), run.model);
        EXPECT_GT(s["time"].asDouble(), 30);
        EXPECT_LT(s["time"].asDouble(), 600);
        ASSERT_EQ(s["made"].size(), 2u);
        std::vector<Donut> made, orders;
        for (size_t i = 0; i < 2; ++i)
            made.push_back(donutOf(s["made"][i], ""));
        int earned = 0;
        if (run.model == 2) {
            ASSERT_EQ(s["orders"].size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                orders.push_back(donutOf(s["orders"][i], "XuQiu"));
                const std::string donut = "donut " + std::to_string(i + 1);
                // Neither asked for nor used while locked; the flavour comes with the order.
                expectOpen(orders[i], points + earned, donut + " ordered");
                expectOpen(made[i], points + earned, donut + " made");
                EXPECT_EQ(made[i].yanSe, orders[i].yanSe) << donut;
                earned += comparisonPoints(made[i], orders[i]);
            }
        } else {
            EXPECT_EQ(s["orders"].size(), 0u);
            for (const Donut& d : made) {
                expectOpen(d, points, "made");
                EXPECT_EQ(d.yanSe, 1);  // plain dough without an order
            }
        }
        EXPECT_EQ(s["points"].asInt(-1), earned);
        points += earned;
        EXPECT_EQ(s["rung"].asInt(-1), rungsReached(points));
        const JsonValue said = s["mistakes"];
        for (size_t i = 0; i < said.size(); ++i) {
            if (run.model == 2)
                expectMistakeShows(said[i].asString(), made, orders);
        }
        mistakes += int(said.size());
        for (const char* capture : {"SaveTianTianQuan1", "SaveTianTianQuan2", "SaveFace"})
            expectPicture(shots / ("level-" + std::to_string(n) + "-" + capture + ".png"));
    }
    if (std::string(run.mistakes) == "0")
        EXPECT_EQ(mistakes, 0);
    else
        EXPECT_GT(mistakes, 0);

    // One picture of each screen it came to.
    std::vector<std::string> screens = {
        "consent", "home",       "model-selection", "machine",        "dough",      "mold",
        "fryer",   "decoration", "packaging",       "guess-you-like", "eating-show"};
    if (run.model == 2)
        screens.insert(screens.end(), {"order", "comparison"});
    for (const std::string& screen : screens) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(shots)) {
            const std::string file = entry.path().filename().string();
            if (file.size() > 3 && file.substr(3) == screen + ".png") {
                found = true;
                expectPicture(entry.path());
            }
        }
        EXPECT_TRUE(found) << "no picture of " << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, AutoplayProgram,
                         ::testing::Values(AutoplayRun{"Free", 1, "0", "3"},
                                           AutoplayRun{"ToOrderWithMistakes", 2, "0.5", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
