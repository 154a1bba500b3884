// The video of a headless run, made by the real program through ffmpeg: it opens, has one frame
// for every second frame of the run at 30 a second and 540 × 960, and shows what the window
// showed. An output that cannot be made is refused before anything plays (status 2). Without
// ffmpeg, or when what ffmpeg did leaves no whole video (fake ffmpegs on PATH play its faults),
// the run says so and ends with status 1; a stop signal during the last pictures ends ffmpeg and
// the run whatever ffmpeg does.
#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// What PATH finds first as "ffmpeg" while it lives: a shell script of the test's.
class FakeFfmpeg {
  public:
    FakeFfmpeg(const testsupport::TempFolder& dir, const std::string& body) {
        const std::string path = dir.write("bin/ffmpeg", "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", (dir.file("bin") + ":" + saved_).c_str(), 1);
    }
    ~FakeFfmpeg() { ::setenv("PATH", saved_.c_str(), 1); }
    FakeFfmpeg(const FakeFfmpeg&) = delete;
    FakeFfmpeg& operator=(const FakeFfmpeg&) = delete;

  private:
    std::string saved_;
};

// The output file of a fake ffmpeg's command line (its last argument, "file:PATH").
constexpr const char* kOutput = "for a in \"$@\"; do out=\"${a#file:}\"; done\n";

TEST(VideoProgram, AnOutputThatCannotBeMadeIsRefusedBeforeAnythingPlays) {
    testsupport::TempFolder dir;
    dir.write("v.script", kScript);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const struct {
        std::string video;
        std::string message;
    } cases[] = {
        {dir.file("no/such/folder/run.mp4"),
         "donut: --video: cannot write \"" + dir.file("no/such/folder/run.mp4") +
             "\": its folder \"" + dir.file("no/such/folder") + "\" does not exist"},
        // ffmpeg would wait on it for a reader, and the program on ffmpeg.
        {dir.file("pipe"),
         "donut: --video: \"" + dir.file("pipe") + "\" is a named pipe, not a regular file"},
        {"/dev/full", "donut: --video: \"/dev/full\" is a device, not a regular file"},
        {"/proc/run.mp4", "the folder \"/proc\" takes no new files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        int status = -1;
        output(videoRun(dir, c.video), dir.file("stderr.txt"), &status);
        EXPECT_EQ(status, 2);
        const std::string log = readText(dir.file("stderr.txt"));
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(::access(dir.file("data").c_str(), F_OK), 0) << "the game was started";
    }
    // A headless run without a script or the bot never ends by itself: nor would its video.
    int status = -1;
    output({DONUT_PROGRAM, "--headless", "--data-dir", dir.file("data"), "--video",
            dir.file("run.mp4")},
           dir.file("stderr.txt"), &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(readText(dir.file("stderr.txt")).find("add --autoplay or --script"),
              std::string::npos)
        << readText(dir.file("stderr.txt"));
}

TEST(VideoProgram, AVideoFfmpegDidNotWriteWholeFailsTheRun) {
    const struct {
        const char* name;
        std::string ffmpeg;  // the fake's script
        std::string error;
    } cases[] = {
        // A full disk: the end of the file fails, and ffmpeg still exits 0.
        {"error_line",
         "cat >/dev/null\necho 'Error writing trailer of file:x: No space left on device' >&2",
         "ffmpeg reported an error: Error writing trailer of file:x: No space left on device"},
        {"no_file", "cat >/dev/null",
         "ffmpeg ended well, yet the file is not a whole MP4: no file was written"},
        // What a full disk leaves, without a word from ffmpeg.
        {"no_index",
         std::string(kOutput) + "cat >/dev/null\n"
                                "printf '\\000\\000\\000\\020ftypisom\\000\\000\\002\\000"
                                "\\000\\000\\000\\000mdatxxxx' >\"$out\"",
         "ffmpeg ended well, yet the file is not a whole MP4: no \"moov\" box"},
        {"fails", "cat >/dev/null\nexit 3", "ffmpeg failed (status 3)"},
        {"gone_at_once", "exit 0", "ffmpeg stopped reading: Broken pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir;
        dir.write("v.script", "wait 0.2\n");
        const FakeFfmpeg fake(dir, c.ffmpeg);
        const std::string video = dir.file("run.mp4");
        int status = -1;
        output(videoRun(dir, video), dir.file("stderr.txt"), &status);
        EXPECT_EQ(status, 1);
        const std::string log = readText(dir.file("stderr.txt"));
        EXPECT_NE(log.find("[error] donut: video \"" + video + "\": " + c.error), std::string::npos)
            << log;
    }
}

// Waits (a generous while at most) until the file at `path` holds `text`.
bool waitForText(const std::string& path, const std::string& text) {
    for (int k = 0; k < 12000; ++k) {
        if (readText(path).find(text) != std::string::npos)
            return true;
        ::usleep(10000);
    }
    return false;
}

TEST(VideoProgram, AStopSignalEndsTheLastPicturesWhateverFfmpegDoes) {
    const struct {
        const char* name;
        const char* ffmpeg;  // after it has written its process id into "pid"
    } cases[] = {
        {"never_reads_nor_ends", "trap '' TERM\nexec sleep 600"},
        {"reads_and_never_ends", "cat >/dev/null\nexec sleep 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir;
        dir.write("v.script", "wait 0.2\n");
        const FakeFfmpeg fake(dir, "echo $$ >'" + dir.file("pid") + "'\n" + c.ffmpeg);
        ProgramProcess program(videoRun(dir, dir.file("run.mp4")), dir.file("stderr.txt"));
        program.closeInput();
        ASSERT_TRUE(waitForText(dir.file("stderr.txt"), "the last pictures go to ffmpeg"))
            << readText(dir.file("stderr.txt"));
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitAtMost(120)) << "the program went on waiting for ffmpeg";
        const int raw = program.wait();
        ASSERT_TRUE(WIFEXITED(raw)) << raw;
        EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM);
        const std::string log = readText(dir.file("stderr.txt"));
        EXPECT_NE(log.find("stopped before ffmpeg had finished: the video is not whole"),
                  std::string::npos)
            << log;
        // ffmpeg is gone too (ended and waited for).
        const pid_t ffmpeg = pid_t(std::atol(readText(dir.file("pid")).c_str()));
        ASSERT_GT(ffmpeg, 0);
        EXPECT_EQ(::kill(ffmpeg, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

}  // namespace
