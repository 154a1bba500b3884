/*
 * Turns lines of text into an RGBA image with SDL_ttf, and measures them with the same fonts.
 * Measuring, line height and rendering all take their font from fontFor(), which keeps an opened
 * font per name and pixel size until the destructor, so measured widths match drawn ones. The two
 * caches have no lock, so calls must not overlap across threads.
 */
#include "engine/render/sdl/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"

namespace engine {

// A failed start leaves a usable object: fontFor() returns null, widths are 0, line heights equal
// the size asked for and render() returns false.
SdlTextRasterizer::SdlTextRasterizer() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_)
        ENGINE_LOG_ERROR("text: SDL_ttf cannot start (%s)", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // Fonts must be closed before TTF_Quit() shuts down the library they depend on.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (TextRasterizer::current() == this)
        TextRasterizer::setCurrent(nullptr);
    if (ready_)
        TTF_Quit();
}

// The font stays owned by fonts_, so callers must not close it. Sizes are rounded before the
// lookup: 15.6 and 16.2 share the 16 pixel font.
TTF_Font* SdlTextRasterizer::fontFor(const std::string& font, float size) {
    if (!ready_)
        return nullptr;
    // Labels keep their sizes in range; this guards the conversion all the same.
    const int px = std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0f, 1024.0f))) : 1;
    auto it = fonts_.find({font, px});
    if (it != fonts_.end())
        return it->second;
    // The path is remembered per name, so resolving, checking and the refusal warning happen once,
    // whatever sizes follow.
    auto p = paths_.find(font);
    std::string path;
    if (p != paths_.end()) {
        path = p->second;
    } else {
        path = AssetPaths::resolve(font);
        const bool isFontFile =
            path.size() > 4 &&
            (path.ends_with(".ttf") || path.ends_with(".otf") || path.ends_with(".TTF"));
        std::string why;
        if (isFontFile && FileUtils::checkFile(path, AssetLimits::kTrueTypeBytes, &why) !=
                              FileUtils::ReadStatus::Read) {
            ENGINE_LOG_WARN("text: font \"%s\" refused (%s); using DejaVu Sans", font.c_str(),
                            why.c_str());
            path = kDefaultFont;
        }
        if (!isFontFile)
            path = kDefaultFont;
        paths_[font] = path;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && path != kDefaultFont)
        f = TTF_OpenFont(kDefaultFont, px);
    if (!f) {
        ENGINE_LOG_ERROR("text: no font for \"%s\" (%s)", font.c_str(), TTF_GetError());
        return nullptr;
    }
    // Stored under the requested name even when the default font was opened instead, so the failed
    // file is not tried again at this size.
    fonts_[{font, px}] = f;
    return f;
}

float SdlTextRasterizer::measure(const std::string& font, float size, const std::string& line) {
    TTF_Font* f = fontFor(font, size);
    int w = 0, h = 0;
    if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0)
        return 0;
    return float(w);
}

float SdlTextRasterizer::lineHeight(const std::string& font, float size) {
    TTF_Font* f = fontFor(font, size);
    return f ? float(TTF_FontLineSkip(f)) : size;
}

bool SdlTextRasterizer::render(const std::string& font, float size,
                               const std::vector<std::string>& lines, int width, int height,
                               TextHAlign align, TextVAlign valign, Image* out) {
    CostMeter::Scope cost(CostMeter::Kind::Text);
    TTF_Font* f = fontFor(font, size);
    if (!f || !out->reset(width, height))
        return false;
    const int skip = TTF_FontLineSkip(f);
    const int total = skip * int(lines.size());
    // With 3 lines of 20 pixels in a height of 100, centring starts at 20 and bottom alignment at
    // 40. Text taller than the image gets a negative top and is cut by the row test below.
    int top = 0;
    if (valign == TextVAlign::Center)
        top = (height - total) / 2;
    else if (valign == TextVAlign::Bottom)
        top = height - total;
    uint8_t* dst = out->getData();
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line still takes its height, because y0 is computed from the index.
        if (lines[i].empty())
            continue;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        // RGBA32 fixes the byte order on every platform, which puts alpha at offset 3.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba)
            continue;
        int x0 = 0;
        if (align == TextHAlign::Center)
            x0 = (width - rgba->w) / 2;
        else if (align == TextHAlign::Right)
            x0 = width - rgba->w;
        const int y0 = top + int(i) * skip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= height)
                continue;
            const auto* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= width)
                    continue;
                uint8_t* d = dst + (size_t(ty) * size_t(width) + size_t(tx)) * 4;
                const uint8_t a = src[x * 4 + 3];
                d[0] = d[1] = d[2] = 255;
                // Where neighbouring lines overlap the larger alpha wins, so a transparent pixel
                // of a later line does not erase an earlier glyph.
                d[3] = std::max(d[3], a);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return true;
}

}  // namespace engine
