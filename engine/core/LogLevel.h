#pragma once

namespace engine {

// How much a log line matters; lines below the log's level are dropped.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

}  // namespace engine
