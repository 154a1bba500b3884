#include "tools/service/AppPicture.h"

#include <cmath>
#include <utility>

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
    const Pixels picture = draw(appId, kind);
    return PngEncoder::encode(picture.width, picture.height, picture.rgba);
}

AppPicture::Pixels AppPicture::draw(int appId, Kind kind) {
    const int w = kind == Kind::Icon ? 96 : 256;
    const int h = kind == Kind::Icon ? 96 : 128;
    const Rgb ring = glaze(appId);
    const Rgb dough{222, 170, 110};
    const Rgb sky = kind == Kind::Banner2 ? Rgb{255, 236, 200} : Rgb{250, 214, 226};
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    const double cx = w / 2.0, cy = h / 2.0, outer = h * 0.42, inner = h * 0.17;
    const double glazeLine = cy + outer * 0.25;
    // Each pixel is the mean of kSamples × kSamples points inside it, so the ring's edges and the
    // line between glaze and dough are smooth, as a real icon's are.
    constexpr int kSamples = 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px0 = x + (sx + 0.5) / kSamples, py0 = y + (sy + 0.5) / kSamples;
                    const double d = std::hypot(px0 - cx, py0 - cy);
                    if (d > outer || d < inner)
                        continue;
                    const Rgb c = py0 < glazeLine ? ring : dough;
                    r += c.r, g += c.g, b += c.b, covered += 1;
                }
            }
            const double share = covered / (kSamples * kSamples);
            Rgb c = sky;
            double alpha = kind == Kind::Icon ? share : 1.0;
            if (covered > 0) {
                // Ring colour over the sky (banners) or alone with its coverage (icons).
                const double keep = kind == Kind::Icon ? 0.0 : 1.0 - share;
                auto mixed = [&](double sum, uint8_t back) {
                    return static_cast<uint8_t>(
                        std::lround(sum / covered * (1 - keep) + back * keep));
                };
                c = {mixed(r, sky.r), mixed(g, sky.g), mixed(b, sky.b)};
                // Sprinkles by position, where the ring covers the whole pixel.
                if (share == 1.0 && (x * 7 + y * 13 + appId) % 53 == 0)
                    c = Rgb{255, 255, 255};
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return {w, h, std::move(px)};
}

}  // namespace service
