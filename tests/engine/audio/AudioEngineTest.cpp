/*
 * Checks the engine that records calls as text, the stand-by used when none is installed, and the
 * SDL mixer engine on a device without sound. The mixer tests write small files into a temporary
 * folder, which the static asset root points to. A preload is queued, decoded by a worker and
 * handed over in a Director frame, so those tests call preloadEffect(), waitForPreload() and
 * frame() in that order before they look at what is kept. A file that cannot be played gives
 * handle 0 and one log line, however often it is asked for.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/engine/LogLines.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;

TEST(RecordingAudioEngine, LogsEveryCallWithItsHandle) {
    RecordingAudioEngine audio;
    audio.playBackgroundMusic("bg.mp3", true);
    audio.setBackgroundMusicVolume(0);
    // After the path come loop, pitch, pan and gain, in the order in which the recorded line
    // prints them.
    const unsigned a = audio.playEffect("click.mp3", false, 1, 0, 1);
    const unsigned b = audio.playEffect("loop.mp3", true, 1, 0, 1);
    audio.stopEffect(a);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Only the loop is left, as the other effect was stopped by its handle.
    EXPECT_EQ(audio.playing(), std::vector<unsigned>{b});
    ASSERT_EQ(audio.calls().size(), 5u);
    EXPECT_EQ(audio.calls()[0], "playBackgroundMusic bg.mp3 loop=1");
    EXPECT_EQ(audio.calls()[1], "setBackgroundMusicVolume 0.00");
    EXPECT_EQ(audio.calls()[3],
              "playEffect loop.mp3 loop=1 pitch=1.00 pan=0.00 gain=1.00 -> " + std::to_string(b));
    EXPECT_EQ(audio.calls()[4], "stopEffect " + std::to_string(a));
}

TEST(RecordingAudioEngine, APreloadIsNoCallAndMarksTheEffectPreparedForItsPlays) {
    RecordingAudioEngine audio;
    audio.preloadEffect("ready.mp3");
    audio.playEffect("ready.mp3", false, 1, 0, 1);
    // Played before its preload, so it counts as unprepared. The play after the preload does not,
    // which is why the name is listed once.
    audio.playEffect("late.mp3", false, 1, 0, 1);
    audio.preloadEffect("late.mp3");
    audio.playEffect("late.mp3", false, 1, 0, 1);
    // Empties the calls but not the preloaded and unprepared lists, which still hold the earlier
    // names below.
    audio.clear();
    audio.playEffect("cold.mp3", false, 1, 0, 1);
    EXPECT_EQ(audio.preloaded(), (std::vector<std::string>{"ready.mp3", "late.mp3"}));
    EXPECT_EQ(audio.playedUnprepared(), (std::vector<std::string>{"late.mp3", "cold.mp3"}));
    ASSERT_EQ(audio.calls().size(), 1u) << "preloads are not among the calls";
}

TEST(AudioEngine, WithoutAnInstalledEngineEveryCallIsSilentlyAccepted) {
    // current() still returns an object to call on; its playEffect gives 0, the handle that stands
    // for no sound.
    AudioEngine::setCurrent(nullptr);
    EXPECT_EQ(AudioEngine::current()->playEffect("x.mp3"), 0u);
    AudioEngine::current()->stopAllEffects();
}

// A short WAV of silence, 8-bit mono.
void writeWav(const std::string& path, int samples) {
    std::vector<uint8_t> b;
    // Low byte first, as WAV stores its numbers: 22050 is 0x5622 and goes out as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header and then the samples, hence 36 + samples.
    u32(uint32_t(36 + samples));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // Format 1 is plain PCM, followed by one channel.
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second equal the sample rate because a frame is a single byte, which is also the
    // block size written next.
    u32(22050);
    u16(1);
    u16(8);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(uint32_t(samples));
    // Samples of 8 bits are unsigned, so silence is the middle value 128 and not 0.
    b.insert(b.end(), size_t(samples), uint8_t(128));
    ASSERT_TRUE(Image::writeFileAtomically(path, b));
}

// Gives each test a folder of its own with a two-second sound in it; the tests create the engine
// themselves.
class SdlMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dummy driver lets open() succeed on a machine without a sound card. The hint must be
        // set before the device is opened.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        root = assets.path();
        // 44100 samples at 22050 Hz last 2 s, long enough for a sound to be still playing when a
        // test asks.
        writeWav(root + "/beep.wav", 22050 * 2);
        AssetPaths::setRoot(root);
    }
    // The root is static and would otherwise still point to this test's folder in later tests.
    void TearDown() override { AssetPaths::setRoot(""); }
    static void frame() { Director::getInstance()->step(1.0f / 60); }
    testsupport::TempFolder assets;
    std::string root;
};

TEST_F(SdlMixerTest, PlaysAndStopsEffectsByHandleOnTheDummyDevice) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    const unsigned once = audio.playEffect("beep.wav", false, 1, 0, 1);
    const unsigned looped = audio.playEffect("beep.wav", true, 1, 0.5f, 0.5f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(audio.isPlaying(looped));
    audio.stopEffect(looped);
    // Both handles play the same file, so this shows that a stop goes by handle and not by name.
    EXPECT_FALSE(audio.isPlaying(looped));
    EXPECT_TRUE(audio.isPlaying(once));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isPlaying(once));
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
}

TEST_F(SdlMixerTest, AMissingSoundFileIsLoggedOnceAndIgnored) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    // Created after open(), so that only lines from the plays are counted.
    enginetest::LogLines log;
    EXPECT_EQ(audio.playEffect("gone.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3", true, 1, 0, 1), 0u);
    audio.playBackgroundMusic("gone.mp3", true);
    // Two effects and one music call share a single line: the missing file is remembered across
    // both ways of playing it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("gone.mp3"), std::string::npos);
}

TEST_F(SdlMixerTest, ASoundFileOverItsLimitIsRefusedOnceAndIgnored) {
    const std::string path = root + "/huge.wav";
    writeWav(path, 100);
    // One byte over the limit, with a valid header in front, so size is the only reason to refuse
    // it.
    std::filesystem::resize_file(path, AssetLimits::kSoundEffectBytes + 1);
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    enginetest::LogLines log;
    EXPECT_EQ(audio.playEffect("huge.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("huge.wav", false, 1, 0, 1), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("larger than"), std::string::npos) << log.lines[0];
    // Music streams, so its limit is higher: the same file still plays as music.
    audio.playBackgroundMusic("huge.wav", false);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlMixerTest, APreloadedEffectIsTakenByAFrameAndPlaysWithoutADecodeOnTheFrameLoop) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    audio.preloadEffect("beep.wav");
    audio.preloadEffect("beep.wav");  // once queued, not again
    audio.waitForPreload();
    EXPECT_EQ(audio.keptCount(), 0u) << "decoded, but handed over only by a frame";
    frame();
    EXPECT_EQ(audio.keptCount(), 1u);
    // 2 s of 8-bit mono at 22050 Hz, made into the mixer's 16-bit stereo at 44100 Hz.
    EXPECT_EQ(audio.keptBytes(), size_t(44100 * 2 * 4));
    const unsigned handle = audio.playEffect("beep.wav", false, 1, 0, 1);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(audio.isPlaying(handle));
    // The play used the kept sound; the one decode was the preload's.
    EXPECT_EQ(audio.playDecodeCount(), 0u);
    EXPECT_EQ(audio.preloadDecodeCount(), 1u);
    audio.preloadEffect("beep.wav");  // kept: nothing to do
    audio.waitForPreload();
    EXPECT_EQ(audio.preloadDecodeCount(), 1u);
}

TEST_F(SdlMixerTest, AFrameTakesABoundedNumberOfDecodedEffects) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    // Two more than a frame may take, so the first frame must leave some for the second.
    const size_t given = SdlMixerAudioEngine::kTakenPerFrame + 2;
    for (size_t i = 0; i < given; ++i) {
        writeWav(root + "/e" + std::to_string(i) + ".wav", 100);
        audio.preloadEffect("e" + std::to_string(i) + ".wav");
    }
    // With everything decoded beforehand, only the limit per frame decides how many are taken.
    audio.waitForPreload();
    frame();
    EXPECT_EQ(audio.keptCount(), SdlMixerAudioEngine::kTakenPerFrame);
    frame();
    EXPECT_EQ(audio.keptCount(), given);
    // With nothing left to take the frame hook is gone: another frame changes nothing.
    audio.preloadEffect("e0.wav");
    frame();
    EXPECT_EQ(audio.keptCount(), given);
    EXPECT_EQ(audio.preloadDecodeCount(), given);
}

TEST_F(SdlMixerTest, APlayBeforeItsPreloadIsDecodedPlaysAtOnce) {
    // Without a worker a preload only queues: the play takes it back and decodes it itself.
    SdlMixerAudioEngine audio(0);
    ASSERT_TRUE(audio.open());
    audio.preloadEffect("beep.wav");
    const unsigned handle = audio.playEffect("beep.wav", false, 1, 0, 1);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(audio.isPlaying(handle));
    EXPECT_EQ(audio.playDecodeCount(), 1u);
    EXPECT_EQ(audio.preloadDecodeCount(), 0u);
    EXPECT_NE(audio.playEffect("beep.wav", false, 1, 0, 1), 0u);
    // The second play finds the sound kept by the first and adds no decode.
    EXPECT_EQ(audio.playDecodeCount(), 1u) << "kept after its first play";
}

TEST_F(SdlMixerTest, AnEngineLeftWithDecodedEffectsNotTakenFreesThem) {
    // The leak checker of the test build watches the chunks the frame never took.
    auto audio = std::make_unique<SdlMixerAudioEngine>();
    ASSERT_TRUE(audio->open());
    audio->preloadEffect("beep.wav");
    audio->waitForPreload();
    EXPECT_EQ(audio->preloadDecodeCount(), 1u);
    // Destroys the engine while a decoded sound still waits for a frame to take it.
    audio.reset();
    frame();  // its frame hook went with it
}

// A file that cannot be played, made in the assets folder.
struct BadSound {
    const char* name;
    const char* logged;  // what its one log line says
    // Writes the file at the given path. A plain function pointer is enough because the lambdas
    // below capture nothing.
    void (*make)(const std::string& path);
};

// GoogleTest finds this by argument lookup and prints the name for a failed case in place of the
// raw bytes of the struct.
void PrintTo(const BadSound& bad, std::ostream* os) {
    *os << bad.name;
}

class SdlMixerBadSoundTest : public SdlMixerTest, public ::testing::WithParamInterface<BadSound> {};

TEST_P(SdlMixerBadSoundTest, PreloadedItGivesOneLogLineAndItsPlaysAreIgnored) {
    const BadSound& bad = GetParam();
    bad.make(root + "/" + bad.name);
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.open());
    enginetest::LogLines log;
    audio.preloadEffect(bad.name);
    audio.waitForPreload();
    frame();
    // A second frame shows that the failure is not reported again.
    frame();
    EXPECT_EQ(audio.playEffect(bad.name, false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect(bad.name, true, 1, 0, 1), 0u);
    // Asking once more for a file known to be bad must not add a line either.
    audio.preloadEffect(bad.name);
    audio.waitForPreload();
    frame();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(bad.name), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(bad.logged), std::string::npos) << log.lines[0];
    EXPECT_EQ(audio.playDecodeCount(), 0u) << "not decoded again on the frame loop";
    EXPECT_EQ(audio.keptCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SdlMixerBadSoundTest,
    ::testing::Values(BadSound{"gone.mp3", "not found", [](const std::string&) {}},
                      BadSound{"broken.mp3", "unreadable",
                               [](const std::string& path) {
                                   const std::vector<uint8_t> junk(4000, 0x5a);
                                   ASSERT_TRUE(Image::writeFileAtomically(path, junk));
                               }},
                      BadSound{"cut.wav", "unreadable",
                               [](const std::string& path) {
                                   writeWav(path, 2000);
                                   // The header is 44 bytes long, so a cut at 30 falls inside the
                                   // format chunk.
                                   std::filesystem::resize_file(path, 30);
                               }},
                      BadSound{"huge.wav", "larger than",
                               [](const std::string& path) {
                                   writeWav(path, 100);
                                   std::filesystem::resize_file(path,
                                                                AssetLimits::kSoundEffectBytes + 1);
                               }}),
    [](const auto& info) {
        // Test names may not contain a dot, so "gone.mp3" becomes "gone". The part before the dot
        // must stay unique among the files.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

}  // namespace
