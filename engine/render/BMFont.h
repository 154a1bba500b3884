#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap font in the BMFont text format: "info", "common", "page", "char" and "kerning" lines
// of key=value pairs. Pages are pictures named relative to the ".fnt" file.
struct BMFont {
    // Pixel places, extents, offsets and kernings are clamped to ±kMaxExtent (a page is at most
    // 4096 pixels on a side), page numbers to 0..kMaxPages − 1, code points to Unicode's range.
    static constexpr int kMaxExtent = 4096;
    static constexpr int kMaxPages = 256;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // rectangle in the page, pixels from top-left
        int xOffset = 0, yOffset = 0;             // from the pen and the line's top
        int xAdvance = 0;
        int page = 0;
    };

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pages;  // picture names, already joined to the font's folder
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) → amount

    // Parses the text of a ".fnt" file; `folder` is prefixed to the page file names. Null (one
    // log line) when the text has no "common" line or no glyph; values out of range are clamped
    // with one log line for the font.
    static std::unique_ptr<BMFont> parse(const std::string& text, const std::string& folder);
    // The font of a ".fnt" asset, parsed once and kept; null when missing or unreadable.
    static const BMFont* load(const std::string& file);
    static void clearCache();

    const Glyph* glyph(uint32_t code) const;
    int kerning(uint32_t first, uint32_t second) const;
};

// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
