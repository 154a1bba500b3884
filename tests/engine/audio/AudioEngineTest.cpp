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
    const unsigned a = audio.playEffect("click.mp3", false, 1, 0, 1);
    const unsigned b = audio.playEffect("loop.mp3", true, 1, 0, 1);
    audio.stopEffect(a);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.playing(), std::vector<unsigned>{b});
    ASSERT_EQ(audio.calls().size(), 5u);
    EXPECT_EQ(audio.calls()[0], "playBackgroundMusic bg.mp3 loop=1");
    EXPECT_EQ(audio.calls()[1], "setBackgroundMusicVolume 0.00");
    EXPECT_EQ(audio.calls()[3],
              "playEffect loop.mp3 loop=1 pitch=1.00 pan=0.00 gain=1.00 -> " + std::to_string(b));
    EXPECT_EQ(audio.calls()[4], "stopEffect " + std::to_string(a));
}

TEST(AudioEngine, WithoutAnInstalledEngineEveryCallIsSilentlyAccepted) {
    AudioEngine::setCurrent(nullptr);
    EXPECT_EQ(AudioEngine::current()->playEffect("x.mp3"), 0u);
    AudioEngine::current()->stopAllEffects();
}

// A short WAV of silence, 8-bit mono.
void writeWav(const std::string& path, int samples) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(uint32_t(36 + samples));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050);
    u16(1);
    u16(8);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(uint32_t(samples));
    b.insert(b.end(), size_t(samples), uint8_t(128));
    ASSERT_TRUE(Image::writeFileAtomically(path, b));
}

class SdlMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        root = assets.path();
        writeWav(root + "/beep.wav", 22050 * 2);
        AssetPaths::setRoot(root);
    }
    void TearDown() override { AssetPaths::setRoot(""); }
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
    enginetest::LogLines log;
    EXPECT_EQ(audio.playEffect("gone.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3", true, 1, 0, 1), 0u);
    audio.playBackgroundMusic("gone.mp3", true);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("gone.mp3"), std::string::npos);
}

TEST_F(SdlMixerTest, ASoundFileOverItsLimitIsRefusedOnceAndIgnored) {
    const std::string path = root + "/huge.wav";
    writeWav(path, 100);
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

}  // namespace
