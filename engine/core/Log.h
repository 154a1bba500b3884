#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// printf-style log lines with a level. Lines below the current level are dropped; the sink
// (standard error by default) can be replaced, for example by a test that counts lines.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces the sink; an empty function restores the default (standard error).
    static void setSink(Sink sink);
    // Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool parseLevel(const std::string& text, LogLevel* out);

    static void write(LogLevel level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
};

}  // namespace engine

#define ENGINE_LOG_DEBUG(...) ::engine::Log::write(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::Log::write(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ::engine::Log::write(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::Log::write(::engine::LogLevel::Error, __VA_ARGS__)
