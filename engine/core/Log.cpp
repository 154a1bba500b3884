#include "engine/core/Log.h"

#include "engine/core/ResetRegistry.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/core/LogRepeats.h"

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

// The clock and the repeats seen, behind the lock every line takes. Never destroyed: a line may
// be logged, and the counts are written, while the program ends.
struct Repeats {
    std::mutex mutex;
    double now = 0;
    LogRepeats lines;

    Repeats() {
        std::atexit([] { Log::flushRepeats(); });
    }
};

Repeats& repeats() {
    static Repeats* r = new Repeats();
    return *r;
}

void emit(LogLevel level, const std::string& line) {
    if (gSink)
        gSink(level, line);
    else
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

}  // namespace

void Log::setLevel(LogLevel level) {
    gLevel = level;
}
LogLevel Log::level() {
    return gLevel;
}
void Log::setSink(Sink sink) {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.lines.flush(r.now, emit);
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
    if (level < gLevel || level == LogLevel::Off)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const std::string line = buffer;
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.lines.admit(r.now, level, line, emit))
        emit(level, line);
}

void Log::advanceClock(double seconds) {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (seconds > 0)
        r.now += seconds;
    r.lines.expire(r.now, emit);
}

double Log::clockSeconds() {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.now;
}

void Log::flushRepeats() {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.lines.flush(r.now, emit);
}

namespace {
// A fresh process has seen no line and its clock stands at 0; the level and the sink belong to
// the program or the test harness. The counts not written yet are dropped with the rest.
const ResetRegistry::Entry kReset(ResetStage::Services, "Log", [] {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.lines.clear();
    r.now = 0;
});
}  // namespace

}  // namespace engine
