// ALSA's own messages go to the engine's log at debug level instead of standard error, so that a
// machine without a sound card prints only the game's one line that it stays silent.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/audio/sdl/AlsaMessages.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/core/Log.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ReadText.h"
#include "tests/support/TempFolder.h"

using engine::AlsaMessages;
using engine::LogLevel;

namespace {

// What `run` writes to standard error (ALSA's own handler writes there).
std::string standardErrorOf(const std::function<void()>& run) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("stderr");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(file);
    return testsupport::readText(path);
}

// ALSA itself, opened as SDL opens it, to make it say something: a PCM that does not exist.
class Alsa {
  public:
    Alsa() : library_(::dlopen(AlsaMessages::kLibrary, RTLD_NOW | RTLD_LOCAL)) {}
    ~Alsa() {
        if (library_)
            ::dlclose(library_);
    }
    bool there() const { return library_ && ::dlsym(library_, "snd_pcm_open"); }
    // snd_pcm_open of a name no configuration has: ALSA reports "Unknown PCM <name>".
    void openUnknownPcm(const char* name) {
        using Open = int (*)(void**, const char*, int, int);
        Open open = reinterpret_cast<Open>(::dlsym(library_, "snd_pcm_open"));
        void* pcm = nullptr;
        EXPECT_LT(open(&pcm, name, 0, 0), 0);
    }

  private:
    void* library_;
};

}  // namespace

TEST(AlsaMessages, AMessageBecomesOneLogLineSayingWhereFromAndWhy) {
    const struct {
        const char* file;
        int line;
        const char* function;
        int error;
        const char* text;
        const char* logged;
    } cases[] = {
        {"confmisc.c", 855, "parse_card", 0, "cannot find card '0'",
         "alsa: confmisc.c:855 (parse_card) cannot find card '0'"},
        {"conf.c", 5703, "snd_config_expand", -2, "Evaluate error",
         "alsa: conf.c:5703 (snd_config_expand) Evaluate error: No such file or directory"},
        {"pcm.c", 2666, "", 0, "Unknown PCM default", "alsa: pcm.c:2666 Unknown PCM default"},
        {nullptr, 0, nullptr, 19, "", "alsa: ?:0: No such device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlsaMessages::describe(c.file, c.line, c.function, c.error, c.text), c.logged);
}

TEST(AlsaMessages, ItIsRoutedOnlyWhenSdlMayUseAlsa) {
    EXPECT_TRUE(AlsaMessages::mayUseAlsa(nullptr));
    EXPECT_TRUE(AlsaMessages::mayUseAlsa(""));
    EXPECT_TRUE(AlsaMessages::mayUseAlsa("alsa"));
    EXPECT_TRUE(AlsaMessages::mayUseAlsa("pulseaudio,alsa"));
    EXPECT_FALSE(AlsaMessages::mayUseAlsa("dummy"));
    EXPECT_FALSE(AlsaMessages::mayUseAlsa("pulseaudio"));
}

TEST(AlsaMessages, WhileRoutedAlsaSpeaksThroughTheLogAtDebugLevelAndAfterwardsAsBefore) {
    Alsa alsa;
    if (!alsa.there())
        GTEST_SKIP() << "no " << AlsaMessages::kLibrary << " on this machine";
    AlsaMessages messages;
    ASSERT_TRUE(messages.route());
    EXPECT_TRUE(messages.isRouted());
    EXPECT_TRUE(messages.route()) << "a second route changes nothing";
    {
        enginetest::LogCapture log(LogLevel::Debug);
        const std::string stderrText =
            standardErrorOf([&] { alsa.openUnknownPcm("donut_no_such_pcm"); });
        EXPECT_EQ(stderrText, "");
        EXPECT_EQ(log.count("alsa: pcm.c:"), 1u);
        EXPECT_EQ(log.count("Unknown PCM donut_no_such_pcm"), 1u);
    }
    {
        enginetest::LogCapture log(LogLevel::Info);
        EXPECT_EQ(standardErrorOf([&] { alsa.openUnknownPcm("donut_no_such_pcm_2"); }), "");
        EXPECT_TRUE(log.lines.empty()) << "debug lines only";
    }
    messages.release();
    EXPECT_FALSE(messages.isRouted());
    enginetest::LogCapture log(LogLevel::Debug);
    const std::string stderrText =
        standardErrorOf([&] { alsa.openUnknownPcm("donut_no_such_pcm_3"); });
    EXPECT_NE(stderrText.find("ALSA lib"), std::string::npos) << "ALSA's own handler again";
    EXPECT_TRUE(log.lines.empty());
}

// On a machine without a sound card (as the test machines are) SDL's ALSA backend fails to open
// a device: the game's one line says so, and nothing of ALSA's reaches standard error.
TEST(AlsaMessages, WithoutASoundCardTheAudioEngineSaysOnlyThatTheGameStaysSilent) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
    bool opened = false;
    enginetest::LogCapture log(LogLevel::Info);
    const std::string stderrText = standardErrorOf([&] {
        engine::SdlMixerAudioEngine audio;
        opened = audio.open();
    });
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened)
        GTEST_SKIP() << "this machine has a sound card that ALSA opens";
    EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("the game stays silent"), std::string::npos) << log.lines[0];
}
