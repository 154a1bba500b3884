#pragma once

// Whole levels played by touches only through the program's script driver
// (tools/scripts/*.script), in the test's own process on the program's headless platform at
// 1080 x 1920: the runner reads the order from the game data between the scripts' parts to fill
// in their choices, and can look at the game's state and pictures at any point.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/donut/ScriptDriver.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "tests/support/TempFolder.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class MakeView;
class VexoData;

namespace levelrun {

// The text of tools/scripts/`name`.
std::string readScript(const std::string& name);

// `text` with every "${NAME}" replaced by its value; a line that names a value left empty is left
// out (a topping that is not wanted).
std::string fill(const std::string& text, const std::map<std::string, std::string>& values);

// Which glaze (1..8) a captured donut of shape `shape` and flavour `yanSe` shows: the glaze
// picture whose own colours, those the bare fried ring does not have, most pixels of its glaze
// band show; 0 when fewer than 1000 pixels show any glaze's colours, -1 when a picture of the pack
// is missing.
int glazeSeen(const engine::Image& capture, int shape, int yanSe);

// The columns [x0, x1) of `image`, all its rows.
engine::RefPtr<engine::Image> columns(const engine::Image& image, int x0, int x1);

// The opaque pixels of `image` (alpha above 200) as runs of columns: each [first, last + 1) of
// neighbouring columns that hold at least one, from left to right.
std::vector<std::pair<int, int>> opaqueColumnRuns(const engine::Image& image);

// The mean colour (red, green, blue) of the opaque pixels (alpha above 200) of `image`.
std::array<double, 3> meanColour(const engine::Image& image);

// Frames and screenshots for the script driver, as the program gives them.
class LevelHost : public donut::ScriptHost {
  public:
    engine::SdlPlatform* platform = nullptr;
    void runFrames(long long n) override;
    bool screenshot(std::vector<uint8_t>* png, std::string* error) override;
    std::string stateJson() override;
    std::vector<std::pair<const engine::Texture*, std::string>> pictureNames() override;
};

struct Donut {
    int shape = 0, glaze = 0, drizzle = 0, sprinkles = 0;
    int yanSe = 0;  // the dough's flavour, as the order card set it
};

// The game started from a fresh data folder on the program's headless platform, 1080 x 1920 (for
// screenshots, DONUT_WINDOW_HEIGHT sets another height and DONUT_SAFE_TOP a notch in pixels). The
// scripts' shots land in the working directory: a folder of the test's own, or with
// DONUT_SHOT_DIR set, DONUT_SHOT_DIR/<test name>.
class LevelRunTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The window's height in pixels: 1920, or DONUT_WINDOW_HEIGHT.
    virtual int windowHeight() const;

    // Seeds the random generator and starts the game as the program does.
    void start(int seed);
    // Plays the script `name` with `values` filled in; every line of it must succeed.
    void play(const std::string& name, const std::map<std::string, std::string>& values = {});
    // Runs one command as the interactive mode does; the reply must be ok.
    donut::ScriptReply command(const std::string& line);
    // The state dump (`state -`), parsed.
    engine::JsonDocument state();
    // The boxes `find PATH` answers.
    engine::JsonDocument find(const std::string& path);
    // The first node of the running scene that `path` (as scripts write it) matches, or null.
    static engine::Node* node(const std::string& path);
    // Where the following scripts' shots go (created if need be).
    void shootInto(const std::filesystem::path& folder);

    static VexoData* data();
    static MakeView* machine();
    static Donut ordered();
    static Donut made();
    // One donut from the dough station to the board (and, to an order, through the comparison):
    // the donut made.
    Donut makeDonut(const Donut& d, const char* fryer, bool toOrder);
    // The level is over: the next button waits and both donuts were captured with their glaze.
    void expectLevelEnd(const Donut& first, const Donut& second);
    static int points();
    static int savedPoints();

    testsupport::TempFolder folder_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::filesystem::path data_, shots_, home_;
    engine::RecordingAudioEngine audio_;
    LevelHost host_;
};

}  // namespace levelrun
