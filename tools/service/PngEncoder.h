#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace service {

// Writes RGBA pixels as a PNG file in memory (8 bits a channel, no interlace, zlib-deflated).
class PngEncoder {
  public:
    PngEncoder() = delete;

    // `rgba` holds width × height × 4 bytes, top row first. Empty on a size mismatch.
    static std::string encode(int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace service
