#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace enginetest {

// Captures the log lines of warning level and above while it lives.
class LogLines {
  public:
    LogLines() : before_(engine::Log::level()) {
        engine::Log::setLevel(engine::LogLevel::Warning);
        engine::Log::setSink(
            [this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() {
        engine::Log::setSink({});
        engine::Log::setLevel(before_);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines;

  private:
    engine::LogLevel before_;
};

}  // namespace enginetest
