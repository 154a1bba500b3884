// The real program through the machine scripts (tools/scripts/machine-*.script), touches only:
// from the model selection to the dough station and back to the machine at the mold step, for a
// plain order, a chocolate order and without an order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/JsonDocument.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

std::string readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    engine::AssetPaths::readFile(path, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The first node of a scene dump whose path of names ends with `suffix` ("a/b/c"), or a null
// value.
engine::JsonValue findNode(const engine::JsonValue& node, const std::string& suffix,
                           const std::string& path = "") {
    const std::string here = path + "/" + node["name"].asString();
    if (here.size() >= suffix.size() &&
        here.compare(here.size() - suffix.size(), suffix.size(), suffix) == 0)
        return node;
    const engine::JsonValue children = node["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        const engine::JsonValue found = findNode(children[i], suffix, here);
        if (found.exists())
            return found;
    }
    return engine::JsonValue();
}

struct MachineRun {
    const char* name;
    const char* model;  // the script of the model selection: "order" or "free"
    int seed;           // the C random seed; it decides the order's dough flavour
    bool chocolate;
};

void PrintTo(const MachineRun& run, std::ostream* out) {
    *out << run.name << " (seed " << run.seed << ")";
}

class MachineProgram : public ::testing::TestWithParam<MachineRun> {};

TEST_P(MachineProgram, FromTheModelSelectionThroughTheDoughStationToTheMold) {
    const MachineRun& run = GetParam();
    testsupport::TempFolder folder;
    const std::string& dir = folder.path();
    std::string script;
    for (const std::string part : {"front", run.model, "dough"})
        script += readAll(std::string(DONUT_SCRIPTS) + "/machine-" + part + ".script");
    ASSERT_NE(script.find("zhamen_kai"), std::string::npos);
    ASSERT_TRUE(engine::Image::writeFileAtomically(
        dir + "/machine.script", std::vector<uint8_t>(script.begin(), script.end())));
    const std::string command = "cd '" + dir + "' && '" + DONUT_PROGRAM +
                                "' --headless --window 540x960 --seed " + std::to_string(run.seed) +
                                " --log-level warning --data-dir data --script machine.script "
                                "2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    // Every expect of the scripts held.
    EXPECT_EQ(WEXITSTATUS(raw), 0) << readAll(dir + "/stderr.txt");
    // With the generated pack every node the code looks up is there: not one warning.
    EXPECT_EQ(readAll(dir + "/stderr.txt"), "");

    // Page 3 of the tray offered chocolate exactly for a chocolate order.
    const engine::JsonDocument tray =
        engine::JsonDocument::parse(readAll(dir + "/machine-tray.json"));
    ASSERT_TRUE(tray.ok());
    const engine::JsonValue chocolate = findNode(tray.root(), "tool/tool3/qiaokeli");
    ASSERT_TRUE(chocolate.exists());
    EXPECT_EQ(chocolate["visible"].asBool(), run.chocolate)
        << "seed " << run.seed << " no longer gives the order this run is for";

    // Back on the machine: the dough ball came along the belt and the mold station sparkles.
    const engine::JsonDocument mold =
        engine::JsonDocument::parse(readAll(dir + "/machine-mold.json"));
    ASSERT_TRUE(mold.ok());
    const engine::JsonValue sparkle = findNode(mold.root(), "make_view/root/select_map");
    const engine::JsonValue station = findNode(mold.root(), "make_view/root/jiqi2");
    const engine::JsonValue ball = findNode(mold.root(), "make_view/root/jiqi_animte/tiantianquan");
    ASSERT_TRUE(sparkle.exists() && station.exists() && ball.exists());
    for (size_t axis : {0u, 1u}) {
        EXPECT_FLOAT_EQ(sparkle["position"][axis].asFloat(), station["position"][axis].asFloat());
        EXPECT_FLOAT_EQ(ball["position"][axis].asFloat(), station["position"][axis].asFloat());
    }
    for (const char* shot : {"machine-dough-step.png", "machine-tray-others.png",
                             "machine-kneading-half.png", "machine-mold-step.png"}) {
        EXPECT_FALSE(readAll(dir + "/" + shot).empty()) << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, MachineProgram,
                         ::testing::Values(MachineRun{"plain_order", "order", 2, false},
                                           MachineRun{"chocolate_order", "order", 3, true},
                                           MachineRun{"no_order", "free", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
