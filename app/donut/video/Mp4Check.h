#pragma once

#include <string>

namespace donut {

// A cheap look at an MP4 that ffmpeg says it wrote, reading only the headers of its top-level
// boxes: it must begin with an "ftyp" box, hold a "moov" box (the index, which ffmpeg writes
// last, so a file whose end was lost has none) and its boxes must fill the file exactly (a file
// cut short ends inside one). False with what is wrong, for example `no "moov" box (the index
// ffmpeg writes last)`.
bool checkMp4File(const std::string& path, std::string* why);

}  // namespace donut
