#pragma once

#include <string>

namespace donut {

// Reads a whole script file: a regular file of at most ScriptLimits::kMaxFileBytes. False with
// the reason ("not found", "permission denied", "a folder, not a file", "not a regular file",
// "larger than 1048576 bytes", or the system's words for a read error). A named pipe or a
// device is refused without being read, so neither can block the start nor fill the memory.
bool readScriptFile(const std::string& path, std::string* text, std::string* reason);

}  // namespace donut
