/*
 * Takes over the engine's log level and sink for one scope, so that a test can read or count the
 * lines logged meanwhile.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace enginetest {

// Collects the engine's log lines (warnings and above) while it lives.
class LogCapture {
  public:
    explicit LogCapture(engine::LogLevel level = engine::LogLevel::Warning)
        : previous_(engine::Log::level()) {
        engine::Log::setLevel(level);
        engine::Log::setSink(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    // The sink goes first: its lambda holds `this` and must not be called once the lines are gone.
    ~LogCapture() {
        engine::Log::setSink({});
        engine::Log::setLevel(previous_);
    }
    // A copy's destructor would remove the sink while the first object still collects.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `part`.
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;

  private:
    engine::LogLevel previous_;
};

}  // namespace enginetest
