/*
 * Measures lines of text and draws them as white RGBA pixels whose alpha is the glyph coverage.
 * Measuring, line height and rendering all get their font from fontFor, which looks among the kept
 * fonts, then among those prepare gave to the worker, and opens the file itself last. The maps
 * have no lock, so these calls belong on one thread; the worker gets a key string and hands back a
 * font, touching none of the maps.
 */
#include "engine/render/sdl/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// FreeType's faces share its library: they are opened and closed one at a time.
std::mutex& openLock() {
    static std::mutex lock;
    return lock;
}

// Neither the size nor the path may contain it; the text comes last and may, since openAhead
// splits at the first two only.
constexpr char kKeySeparator = '\n';

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() : ahead_(1, openAhead) {
    // Counted: each rasterizer's end quits only its own start.
    ready_ = TTF_Init() == 0;
    if (!ready_)
        ENGINE_LOG_ERROR("text: SDL_ttf cannot start (%s)", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // The worker's fonts go with it, before the library does.
    ahead_.shutdown();
    fonts_.clear();
    if (TextRasterizer::current() == this)
        TextRasterizer::setCurrent(nullptr);
    if (ready_)
        TTF_Quit();
}

int SdlTextRasterizer::pixels(float size) {
    // Labels keep their sizes in range; this guards the conversion all the same.
    return std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0f, 1024.0f))) : 1;
}

SdlTextRasterizer::Font SdlTextRasterizer::open(const std::string& path, int px) {
    std::lock_guard<std::mutex> lock(openLock());
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && path != kDefaultFont)
        f = TTF_OpenFont(kDefaultFont, px);
    if (!f)
        return nullptr;
    // The deleter takes the same non-recursive lock, so a thread holding it must not drop the last
    // reference to a font.
    return Font(f, [](TTF_Font* font) {
        std::lock_guard<std::mutex> closing(openLock());
        TTF_CloseFont(font);
    });
}

bool SdlTextRasterizer::openAhead(const std::string& key, Font* out) {
    // The key is "<px>\n<path>\n<text>".
    const size_t a = key.find(kKeySeparator);
    // A missing first separator carries npos over, so one test covers both. In "18\n/a.ttf\nHi" a
    // is 2 and b is 9, which makes the path the 6 characters from 3.
    const size_t b = a == std::string::npos ? a : key.find(kKeySeparator, a + 1);
    if (b == std::string::npos)
        return false;
    const int px = std::atoi(key.substr(0, a).c_str());
    *out = open(key.substr(a + 1, b - a - 1), px);
    if (!*out)
        return false;
    const std::string text = key.substr(b + 1);
    if (!text.empty()) {
        // The picture is thrown away: drawing leaves the glyphs in the font's own cache. A failure
        // here doesn't matter, as the font is open.
        if (SDL_Surface* drawn =
                TTF_RenderUTF8_Blended(out->get(), text.c_str(), SDL_Color{255, 255, 255, 255}))
            SDL_FreeSurface(drawn);
    }
    return true;
}

const std::string& SdlTextRasterizer::pathFor(const std::string& font) {
    auto p = paths_.find(font);
    if (p != paths_.end())
        return p->second;
    std::string path = AssetPaths::resolve(font);
    const bool isFontFile = path.size() > 4 && (path.ends_with(".ttf") || path.ends_with(".otf") ||
                                                path.ends_with(".TTF"));
    std::string why;
    if (isFontFile && FileUtils::checkFile(path, AssetLimits::kTrueTypeBytes, &why) !=
                          FileUtils::ReadStatus::Read) {
        ENGINE_LOG_WARN("text: font \"%s\" refused (%s); using DejaVu Sans", font.c_str(),
                        why.c_str());
        path = kDefaultFont;
    }
    if (!isFontFile)
        path = kDefaultFont;
    // Fallbacks are remembered too, so a refused font is logged once per name. The reference stays
    // good because map entries don't move.
    return paths_[font] = path;
}

void SdlTextRasterizer::prepare(const std::string& font, float size, const std::string& text) {
    if (!ready_)
        return;
    const std::pair<std::string, int> id{font, pixels(size)};
    if (fonts_.count(id) || prepared_.count(id))
        return;
    std::string key = std::to_string(id.second) + kKeySeparator + pathFor(font) + kKeySeparator +
                      text.substr(0, kMaxPreparedText);
    ahead_.add({key});
    // fontFor knows only the name and size, so the whole key, text included, is kept for its take.
    prepared_.emplace(id, std::move(key));
}

TTF_Font* SdlTextRasterizer::fontFor(const std::string& font, float size) {
    if (!ready_)
        return nullptr;
    const std::pair<std::string, int> id{font, pixels(size)};
    auto it = fonts_.find(id);
    if (it != fonts_.end())
        return it->second.get();
    Font f;
    if (auto given = prepared_.find(id); given != prepared_.end()) {
        // Made ahead, or being made (a wait no longer than opening it here); a font still queued
        // is taken back and opened here.
        if (ahead_.take(given->second, &f) == DecodeAhead<Font>::Taken::Decoded && f)
            ++takenPrepared_;
        else
            f = nullptr;
        prepared_.erase(given);
    }
    if (!f) {
        f = open(pathFor(font), id.second);
        ++openedHere_;
    }
    if (!f) {
        ENGINE_LOG_ERROR("text: no font for \"%s\" (%s)", font.c_str(), TTF_GetError());
        return nullptr;
    }
    // The map owns the font until the destructor; the caller gets a plain pointer. A failure above
    // isn't kept, so the next call tries again.
    return (fonts_[id] = std::move(f)).get();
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
    // Three lines with a skip of 20 make 60: in a height of 100 the top is 20 when centred and 40
    // at the bottom. Text taller than the image can make it negative, and the row test below crops
    // it.
    int top = 0;
    if (valign == TextVAlign::Center)
        top = (height - total) / 2;
    else if (valign == TextVAlign::Bottom)
        top = height - total;
    uint8_t* dst = out->getData();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        // RGBA32 fixes the byte order as R, G, B, A on every platform, so alpha is byte 3 below.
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
                // Where the surfaces of two lines overlap, the larger alpha wins, so a clear pixel
                // of the later line doesn't erase the earlier one's glyph.
                d[3] = std::max(d[3], a);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return true;
}

}  // namespace engine
