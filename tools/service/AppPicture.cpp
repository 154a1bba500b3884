#include "tools/service/AppPicture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/service/PngEncoder.h"

namespace service {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// A glaze colour per app, spread round the colour wheel.
Rgb glaze(int appId) {
    const double hue = std::fmod(appId * 47.0, 360.0) / 60.0;
    const double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    auto c = [](double v) { return static_cast<uint8_t>(90 + v * 160); };
    return {c(r), c(g), c(b)};
}

}  // namespace

std::string AppPicture::png(int appId, Kind kind) {
    const int w = kind == Kind::Icon ? 96 : 256;
    const int h = kind == Kind::Icon ? 96 : 128;
    const Rgb ring = glaze(appId);
    const Rgb dough{222, 170, 110};
    const Rgb sky = kind == Kind::Banner2 ? Rgb{255, 236, 200} : Rgb{250, 214, 226};
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    const double cx = w / 2.0, cy = h / 2.0, outer = h * 0.42, inner = h * 0.17;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            Rgb c = sky;
            uint8_t a = kind == Kind::Icon ? 0 : 255;
            if (d <= outer && d >= inner) {
                // Glaze on the upper part of the ring, dough below; sprinkles by position.
                c = (y + 0.5 < cy + outer * 0.25) ? ring : dough;
                if ((x * 7 + y * 13 + appId) % 53 == 0)
                    c = Rgb{255, 255, 255};
                a = 255;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
        }
    }
    return PngEncoder::encode(w, h, px);
}

}  // namespace service
