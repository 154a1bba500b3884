#include "engine/audio/sdl/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// ALSA's snd_lib_error_handler_t: where, the error code, then printf-style text. It may run on
// SDL's audio thread; the log takes lines from any thread.
void onAlsaMessage(const char* file, int line, const char* function, int error, const char* format,
                   ...) {
    if (Log::level() > LogLevel::Debug)
        return;
    char text[512] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    const std::string described = AlsaMessages::describe(file, line, function, error, text);
    ENGINE_LOG_DEBUG("%s", described.c_str());
}

}  // namespace

bool AlsaMessages::mayUseAlsa(const char* driverHint) {
#ifdef __EMSCRIPTEN__
    // A browser plays through its own audio, never through ALSA (and loads no libraries).
    (void)driverHint;
    return false;
#else
    return !driverHint || !*driverHint || std::strstr(driverHint, "alsa") != nullptr;
#endif
}

std::string AlsaMessages::describe(const char* file, int line, const char* function, int error,
                                   const std::string& text) {
    std::string out = "alsa: ";
    out += file ? file : "?";
    out += ':';
    out += std::to_string(line);
    if (function && *function) {
        out += " (";
        out += function;
        out += ')';
    }
    if (!text.empty()) {
        out += ' ';
        out += text;
    }
    if (error != 0) {
        out += ": ";
        out += std::strerror(std::abs(error));
    }
    return out;
}

bool AlsaMessages::route() {
    if (library_)
        return true;
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        ENGINE_LOG_DEBUG("audio: %s is not there (%s): no ALSA, so no ALSA messages to route",
                         kLibrary, why ? why : "not found");
        return false;
    }
    void* symbol = ::dlsym(library, "snd_lib_error_set_handler");
    if (!symbol) {
        ENGINE_LOG_DEBUG(
            "audio: %s has no snd_lib_error_set_handler; its messages go to "
            "standard error",
            kLibrary);
        ::dlclose(library);
        return false;
    }
    // A data pointer from dlsym made a function pointer: what POSIX promises for dlsym.
    std::memcpy(&setHandler_, &symbol, sizeof setHandler_);
    setHandler_(onAlsaMessage);
    library_ = library;
    return true;
}

void AlsaMessages::release() {
    if (!library_)
        return;
    setHandler_(nullptr);  // ALSA's own handler again
    ::dlclose(library_);
    library_ = nullptr;
    setHandler_ = nullptr;
}

}  // namespace engine
