// The video of a headless run, made by the real program through ffmpeg: it opens, has one frame
// for every second frame of the run at 30 a second and 540 × 960, and shows what the window
// showed. Without ffmpeg, or when ffmpeg cannot write, the run says so and ends with status 1.
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/ReadText.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::readText;

// Runs a program to its end; its standard output, and its exit status in `status`.
std::string output(const std::vector<std::string>& args, const std::string& stderrPath,
                   int* status) {
    ProgramProcess p(args, stderrPath);
    p.closeInput();
    std::string out;
    for (std::string line; p.readLine(&line);)
        out += line + "\n";
    const int raw = p.wait();
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The first consent frames and the logo: 0.5 s, the tap, 2 s more.
constexpr const char* kScript = "wait 0.5\ntap **/di/agree\nwait 2\nstate -\n";

std::vector<std::string> videoRun(const testsupport::TempFolder& dir, const std::string& video) {
    return {DONUT_PROGRAM, "--headless", "--data-dir", dir.file("data"),     "--seed",  "1",
            "--log-level", "info",       "--script",   dir.file("v.script"), "--video", video};
}

TEST(VideoProgram, OneFrameForEverySecondFrameOfTheRunShowingTheWindow) {
    testsupport::TempFolder dir;
    dir.write("v.script", kScript);
    const std::string video = dir.file("run.mp4");
    int status = -1;
    const std::string state = output(videoRun(dir, video), dir.file("stderr.txt"), &status);
    ASSERT_EQ(status, 0) << readText(dir.file("stderr.txt"));
    const engine::JsonDocument doc = engine::JsonDocument::parse(state);
    ASSERT_TRUE(doc.ok()) << state;
    const int frames = doc.root()["frame"].asInt();
    EXPECT_EQ(frames, 30 + 2 + 120);
    // Pictures ffmpeg was too slow for are repeats of the one before (how many depends on the
    // machine's load), yet every second frame is in the video.
    EXPECT_NE(
        readText(dir.file("stderr.txt")).find("\": " + std::to_string(frames / 2) + " frames ("),
        std::string::npos)
        << readText(dir.file("stderr.txt"));

    const std::string probe =
        output({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                "-show_entries", "stream=width,height,r_frame_rate,nb_read_frames", "-of",
                "default=nw=1", video},
               dir.file("probe.txt"), &status);
    ASSERT_EQ(status, 0) << readText(dir.file("probe.txt"));
    EXPECT_EQ(probe, "width=540\nheight=960\nr_frame_rate=30/1\nnb_read_frames=" +
                         std::to_string(frames / 2) + "\n");

    // Frame 10 (the run's frame 22) shows the consent dialog: light panels over a black window;
    // the last one the logo screen's pink.
    const std::string still = dir.file("still-%d.png");
    output({"/usr/bin/ffmpeg", "-v", "error", "-i", video, "-vf",
            "select='eq(n\\,10)+eq(n\\," + std::to_string(frames / 2 - 1) + ")'", "-vsync", "0",
            still},
           dir.file("ffmpeg.txt"), &status);
    ASSERT_EQ(status, 0) << readText(dir.file("ffmpeg.txt"));
    int light[2] = {0, 0}, pink[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(engine::AssetPaths::readFile(
            dir.file("still-" + std::to_string(k + 1) + ".png"), &png));
        engine::RefPtr<engine::Image> image(engine::Image::create());
        ASSERT_TRUE(image->initWithPngBytes(png.data(), png.size()));
        ASSERT_EQ(image->getWidth(), 540);
        const uint8_t* p = image->getData();
        for (size_t i = 0; i < image->getDataSize(); i += 4) {
            light[k] += p[i] > 200 && p[i + 1] > 200 && p[i + 2] > 200;
            pink[k] += p[i] > 220 && p[i + 1] > 120 && p[i + 1] < 200 && p[i + 2] > 150;
        }
    }
    // Which picture a frame holds is only certain when ffmpeg kept up: a repeat holds an earlier
    // one (the count above already holds either way).
    if (readText(dir.file("stderr.txt")).find("(0 repeated") == std::string::npos) {
        std::printf("ffmpeg fell behind under load; the pictures of frames are not compared\n");
        return;
    }
    const int pixels = 540 * 960;
    EXPECT_GT(light[0], pixels / 5);  // the dialog's white panel
    EXPECT_LT(pink[0], pixels / 50);
    EXPECT_GT(pink[1], pixels / 2);  // the logo screen
}

TEST(VideoProgram, WithoutFfmpegTheRunSaysSoAndFails) {
    testsupport::TempFolder dir;
    dir.write("v.script", kScript);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ::setenv("PATH", dir.path().c_str(), 1);  // an empty folder
    int status = -1;
    output(videoRun(dir, dir.file("run.mp4")), dir.file("stderr.txt"), &status);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_NE(readText(dir.file("stderr.txt")).find("donut: no video: ffmpeg cannot be started"),
              std::string::npos)
        << readText(dir.file("stderr.txt"));
}

TEST(VideoProgram, AVideoFfmpegCannotWriteFailsTheRun) {
    testsupport::TempFolder dir;
    dir.write("v.script", kScript);
    int status = -1;
    output(videoRun(dir, dir.file("no/such/folder/run.mp4")), dir.file("stderr.txt"), &status);
    EXPECT_EQ(status, 1);
    const std::string log = readText(dir.file("stderr.txt"));
    EXPECT_NE(log.find("[error] donut: video \"" + dir.file("no/such/folder/run.mp4") + "\": "),
              std::string::npos)
        << log;
}

}  // namespace
