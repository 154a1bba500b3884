#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace service {

// The pictures of the app lists, drawn on request: an icon (a glazed donut ring in a colour of
// the app's own, 96 × 96) and two promotion banners (256 × 128), as PNG bytes.
class AppPicture {
  public:
    AppPicture() = delete;

    enum class Kind { Icon, Banner1, Banner2 };
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows from the top, straight alpha
    };
    // The picture, anti-aliased: the ring's edges are partly covered pixels.
    static Pixels draw(int appId, Kind kind);
    // draw() as PNG bytes.
    static std::string png(int appId, Kind kind);
};

}  // namespace service
