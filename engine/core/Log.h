#pragma once

#include <functional>
#include <string>

#include "engine/core/LogLevel.h"

namespace engine {

// printf-style log lines with a level. Lines below the current level are dropped; the sink
// (standard error by default) can be replaced, for example by a test that counts lines.
//
// The same line again and again is written once and then counted (LogRepeats): within 10 s of
// the log's clock its repeats only count, and when the 10 s are over one line says how many there
// were ("<line> … 60 more in the last 10 s"). Lines are told apart by their whole formatted text,
// so different lines are all written. The log's clock is game time: the frame driver moves it on
// by each frame's dt (`advanceClock`), and nothing in the log reads the wall clock; tests move it
// by hand. A count is written at the first frame or log line after its 10 s, or at `flushRepeats`:
// before the sink changes and at the program's exit (the log registers that with atexit).
//
// Lines may come from any thread; the sink is called under the log's lock, one line at a time,
// and must not log itself.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces the sink; an empty function restores the default (standard error). The counts of
    // repeats not written yet go to the old sink first, and the new one has seen no line yet.
    static void setSink(Sink sink);
    // Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool parseLevel(const std::string& text, LogLevel* out);

    static void write(LogLevel level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // Moves the log's clock on by `seconds` and writes the counts whose 10 s are over. The frame
    // driver calls it once a frame with the frame's dt.
    static void advanceClock(double seconds);
    // Seconds the clock has been moved on since the start (or the reset for tests).
    static double clockSeconds();
    // Writes every count of repeats not written yet and forgets the lines seen.
    static void flushRepeats();
};

}  // namespace engine

#define ENGINE_LOG_DEBUG(...) ::engine::Log::write(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::Log::write(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ::engine::Log::write(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::Log::write(::engine::LogLevel::Error, __VA_ARGS__)
