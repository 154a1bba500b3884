#pragma once

#include <string>
#include <string_view>

namespace donut {

// Files the script driver writes (`dump FILE`, `state FILE`, `shot FILE`). A path is written only
// when it names a regular file (which is replaced) or nothing yet; a symbolic link, a folder, a
// named pipe, a device or a socket at that path is left alone and refused with a reason, so a
// script can never replace one with a file.
bool checkOutputPath(const std::string& path, std::string* error);

// Whether a file can be made at `path` now: its folder exists and takes a new file (one is made
// there and removed at once), and a file already there can be opened for writing. False with
// the true reason (`its folder "/x" does not exist`, `the folder "/proc" takes no new files`).
bool checkOutputFolder(const std::string& path, std::string* error);

// Writes `bytes` to a new temporary file beside `path` (created exclusively, never through a
// link) and renames it over `path`, so a reader sees the old file or the whole new one. False
// with a reason; nothing is left behind on failure.
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace donut
