#pragma once

#include <string>

namespace service {

// The pictures of the app lists, drawn on request: an icon (a glazed donut ring in a colour of
// the app's own, 96 × 96) and two promotion banners (256 × 128), as PNG bytes.
class AppPicture {
  public:
    AppPicture() = delete;

    enum class Kind { Icon, Banner1, Banner2 };
    static std::string png(int appId, Kind kind);
};

}  // namespace service
