#pragma once

#include <string>

namespace engine {

// ALSA's library writes its own messages straight to standard error: on a machine without a
// sound card SDL's ALSA backend makes it print eight or nine "ALSA lib confmisc.c:855:
// (parse_card) cannot find card '0'" lines before the game can say in one line that it stays
// silent. SDL loads libasound at run time ("libasound.so.2") rather than linking it, so the
// engine does the same: `route` opens that library (the loader keeps one copy, which SDL then
// shares) and gives it an error handler that writes each message to the engine's log at debug
// level ("alsa: confmisc.c:855 (parse_card) cannot find card '0'"). Call it before SDL opens
// audio. Without the library there is nothing to route: SDL cannot use ALSA either, and `route`
// says so at debug level.
//
// One object per program (the audio engine's): `release` (and the end of the object) gives ALSA
// its own handler back and lets the library go.
class AlsaMessages {
  public:
    static constexpr const char* kLibrary = "libasound.so.2";

    AlsaMessages() = default;
    ~AlsaMessages() { release(); }
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    // Routes ALSA's messages to the log; true when they now go there (also when they already
    // did), false when the library or its handler call is missing.
    bool route();
    void release();
    bool isRouted() const { return library_ != nullptr; }

    // Whether SDL may try ALSA under the audio driver it is told to use ("alsa", a list of names
    // with "alsa" among them, or none given); another driver makes routing pointless.
    static bool mayUseAlsa(const char* driverHint);
    // The log line of one ALSA message: where ALSA says it comes from, its text, and the error's
    // name when there is one (ALSA's errors are negative errno values).
    static std::string describe(const char* file, int line, const char* function, int error,
                                const std::string& text);

  private:
    void* library_ = nullptr;
    // ALSA's snd_lib_error_set_handler, found in the library.
    int (*setHandler_)(void (*)(const char*, int, const char*, int, const char*, ...)) = nullptr;
};

}  // namespace engine
