/*
 * Filters log lines by level, formats those that pass into a fixed buffer and hands them to the
 * sink, or to standard error when none is set. The level and the sink are plain globals, read on
 * every write without a lock.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

LogLevel gLevel = LogLevel::Info;
Log::Sink gSink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "off";
}

}  // namespace

void Log::setLevel(LogLevel level) {
    gLevel = level;
}
LogLevel Log::level() {
    return gLevel;
}
void Log::setSink(Sink sink) {
    gSink = std::move(sink);
}

bool Log::parseLevel(const std::string& text, LogLevel* out) {
    for (LogLevel l :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        // The match is exact, capitals included; on false the caller's value is left as it was.
        if (text == levelName(l)) {
            *out = l;
            return true;
        }
    }
    return false;
}

void Log::write(LogLevel level, const char* format, ...) {
    // Off is the highest level, so as the threshold it drops everything; a line written at Off
    // itself needs the second test.
    if (level < gLevel || level == LogLevel::Off)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // A longer line is cut to 1023 characters and still ends in a zero.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (gSink) {
        gSink(level, buffer);
    } else {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), buffer);
    }
}

}  // namespace engine
