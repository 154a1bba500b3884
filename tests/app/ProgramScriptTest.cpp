// Runs the real program headless on a script and checks what it leaves behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

// The result of the read is dropped; a scene dump that was never written is noticed by the
// caller's searches in the text.
std::string readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    engine::AssetPaths::readFile(path, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST(ProgramScript, TapDragDumpShotAndAFailingExpectEndWithStatusOne) {
    testsupport::TempFolder folder;
    const std::string& dir = folder.path();
    const std::string script = dir + "/demo.script";
    const std::string text =
        "# the demo scene, driven by hand\n"
        "wait 0.2\n"
        "expect star hidden\n"
        "tap button\n"
        "expect star visible\n"
        "drag ball 200,100 8\n"
        "dump " +
        dir +
        "/scene.json\n"
        "shot " +
        dir +
        "/shot.png\n"
        "expect ball absent   # it is there: fails\n"
        "expect star visible\n";
    ASSERT_TRUE(
        engine::Image::writeFileAtomically(script, std::vector<uint8_t>(text.begin(), text.end())));
    // The single quotes keep a path with spaces as one word for the shell, and the errors go to a
    // file so that they can be searched afterwards.
    const std::string command =
        std::string("'") + DONUT_PROGRAM +
        "' --demo --headless --window 270x480 --seed 1 --log-level error --script '" + script +
        "' 2>'" + dir + "/stderr.txt'";
    // `std::system` gives a wait status, not the exit code, so `WEXITSTATUS` has a meaning only
    // after `WIFEXITED` has held.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string err = readAll(dir + "/stderr.txt");
    EXPECT_NE(err.find("demo.script:9: expect failed: \"ball\" is visible, not absent"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("demo.script:5"), std::string::npos) << err;  // the tap showed the star

    const std::string json = readAll(dir + "/scene.json");
    // The dump is searched as plain text here, so the order of the keys and the spaces between
    // them count.
    EXPECT_NE(json.find("{\"class\": \"Scene\""), std::string::npos);
    // The ball was dragged to (200, 100).
    EXPECT_NE(json.find("\"name\": \"ball\", \"tag\": -1, \"z\": 2, \"visible\": true, "
                        "\"opacity\": 255, \"position\": [200, 100]"),
              std::string::npos)
        << json;
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::AssetPaths::readFile(dir + "/shot.png", &png));
    engine::RefPtr<engine::Image> shot(engine::Image::create());
    ASSERT_TRUE(shot->initWithPngBytes(png.data(), png.size()));
    // The picture has the size that `--window` asked for.
    EXPECT_EQ(shot->getWidth(), 270);
    EXPECT_EQ(shot->getHeight(), 480);
    // No frame loop runs in this process to empty the pool, so the test lets go of its own
    // reference and drains by hand.
    shot = nullptr;
    engine::AutoreleasePool::current().drain();
}

TEST(ProgramScript, ACleanScriptEndsWithStatusZero) {
    testsupport::TempFolder folder;
    const std::string& dir = folder.path();
    const std::string script = dir + "/ok.script";
    // The last line would fail if it ran, since the button is part of the demo scene. Status 0
    // therefore also shows that nothing after `quit` is carried out.
    const std::string text =
        "wait 0.1\nexpect backs hidden\nback\nexpect backs visible\nquit\nexpect button "
        "absent\n";
    ASSERT_TRUE(
        engine::Image::writeFileAtomically(script, std::vector<uint8_t>(text.begin(), text.end())));
    const std::string command =
        std::string("'") + DONUT_PROGRAM +
        "' --demo --headless --window 270x480 --log-level error --script '" + script + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
}

}  // namespace
