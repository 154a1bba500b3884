/*
 * Reads bitmap fonts in the BMFont text format and answers glyph and kerning queries. load
 * resolves a name, looks in a cache keyed by full path and otherwise hands the file's text to
 * parse, which splits lines into pairs and brings their numbers into range. The cache owns the
 * loaded fonts: callers get plain pointers that stay valid until clearCache, which the reset entry
 * at the end also calls. decodeUtf8 stands apart and turns text into code points, the form in
 * which glyph and kerning take characters.
 */
#include "engine/render/BMFont.h"

#include "engine/core/CostMeter.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/render/AssetPaths.h"

namespace engine {

namespace {

// Splits `key=value key="quoted value"` pairs of one line (after its tag).
std::unordered_map<std::string, std::string> pairsOf(const std::string& line, size_t from) {
    std::unordered_map<std::string, std::string> out;
    size_t i = from;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t keyStart = i;
        // A word without "=" becomes a key with an empty value.
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                // A quoted value may hold blanks: face="My Font" gives My Font. Without a closing
                // quote it runs to the end of the line.
                const size_t close = line.find('"', i + 1);
                const size_t end = close == std::string::npos ? n : close;
                value = line.substr(i + 1, end - i - 1);
                i = end == n ? n : end + 1;
            } else {
                const size_t start = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    ++i;
                value = line.substr(start, i - start);
            }
        }
        if (!key.empty())
            out[key] = value;
    }
    return out;
}

// Reads integers of one font file, bringing each into its range; counts what it had to change.
class Numbers {
  public:
    // The value of `key`, 0 when missing, clamped to low..high.
    int get(const std::unordered_map<std::string, std::string>& kv, const char* key, long low,
            long high) {
        auto it = kv.find(key);
        if (it == kv.end())
            return 0;
        // Text that is no number gives 0. A number too long for a long becomes the largest or
        // smallest one and is then clamped like others out of range.
        const long v = std::strtol(it->second.c_str(), nullptr, 10);
        if (v >= low && v <= high)
            return int(v);
        ++clamped;
        return int(std::clamp(v, low, high));
    }
    // Pixel places and extents inside a page or a line.
    int extent(const std::unordered_map<std::string, std::string>& kv, const char* key) {
        return get(kv, key, 0, BMFont::kMaxExtent);
    }
    int offset(const std::unordered_map<std::string, std::string>& kv, const char* key) {
        return get(kv, key, -BMFont::kMaxExtent, BMFont::kMaxExtent);
    }
    int code(const std::unordered_map<std::string, std::string>& kv, const char* key) {
        return get(kv, key, 0, 0x10ffff);
    }

    size_t clamped = 0;
};

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    static const unsigned kMasks[4] = {0x7f, 0x1f, 0x0f, 0x07};
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so this is room enough.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        // The lead byte tells how many bytes follow it; a stray continuation byte matches no case
        // and leaves -1.
        int extra = -1;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xe0) == 0xc0)
            extra = 1;
        else if ((c & 0xf0) == 0xe0)
            extra = 2;
        else if ((c & 0xf8) == 0xf0)
            extra = 3;
        // The last byte of the sequence must lie inside the text before it is read, so a sequence
        // cut off at the end is invalid.
        bool ok = extra >= 0 && i + size_t(extra) < n;
        uint32_t cp = ok ? (c & kMasks[extra]) : 0;
        // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233,
        // which is U+00E9.
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned next = s[i + size_t(k)];
            if ((next & 0xc0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (next & 0x3f);
        }
        // Only one byte is skipped, so a good character after a broken lead byte survives: C3 41
        // gives U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::unique_ptr<BMFont> BMFont::parse(const std::string& text, const std::string& folder) {
    auto font = std::make_unique<BMFont>();
    bool common = false;
    Numbers n;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tagEnd = line.find_first_of(" \t");
        const std::string tag = line.substr(0, tagEnd);
        const size_t rest = tagEnd == std::string::npos ? line.size() : tagEnd;
        if (tag == "info") {
            auto kv = pairsOf(line, rest);
            font->face = kv["face"];
            font->size = n.offset(kv, "size");
            // The sign is dropped: a size of -32 becomes 32.
            font->size = font->size < 0 ? -font->size : font->size;
        } else if (tag == "common") {
            auto kv = pairsOf(line, rest);
            font->lineHeight = n.extent(kv, "lineHeight");
            font->base = n.extent(kv, "base");
            common = true;
        } else if (tag == "page") {
            auto kv = pairsOf(line, rest);
            // A page out of range is dropped, never put in another page's place.
            const int id = n.get(kv, "id", -1, kMaxPages);
            // -1 and kMaxPages are both refused here, so clamping cannot turn a bad id into a
            // valid one: -7 becomes -1 and is dropped.
            if (id >= 0 && id < kMaxPages) {
                // Pages may come in any order; a number left out leaves an empty name in its
                // place.
                if (font->pages.size() <= size_t(id))
                    font->pages.resize(size_t(id) + 1);
                font->pages[size_t(id)] = folder + kv["file"];
            }
        } else if (tag == "char") {
            auto kv = pairsOf(line, rest);
            Glyph g;
            g.x = n.extent(kv, "x");
            g.y = n.extent(kv, "y");
            g.width = n.extent(kv, "width");
            g.height = n.extent(kv, "height");
            g.xOffset = n.offset(kv, "xoffset");
            g.yOffset = n.offset(kv, "yoffset");
            g.xAdvance = n.offset(kv, "xadvance");
            // Limited to the possible page numbers, not to the pages listed, so it may name a page
            // that `pages` does not hold.
            g.page = n.get(kv, "page", 0, kMaxPages - 1);
            // A repeated id keeps its last glyph.
            font->glyphs[uint32_t(n.code(kv, "id"))] = g;
        } else if (tag == "kerning") {
            auto kv = pairsOf(line, rest);
            // The first code fills the upper 32 bits and the second the lower, so 65 and 86 give
            // 65 * 2^32 + 86. kerning builds the same key, so the two must change together.
            const uint64_t key =
                (uint64_t(uint32_t(n.code(kv, "first"))) << 32) | uint32_t(n.code(kv, "second"));
            font->kernings[key] = n.offset(kv, "amount");
        }
    }
    if (!common || font->glyphs.empty()) {
        ENGINE_LOG_WARN("bitmap font: no \"common\" line or no glyph; not a BMFont text file");
        return nullptr;
    }
    if (n.clamped > 0)
        ENGINE_LOG_WARN("bitmap font%s%s: %zu values out of range were clamped (pixels to +-%d)",
                        font->face.empty() ? "" : " ", font->face.c_str(), n.clamped, kMaxExtent);
    return font;
}

namespace {
std::unordered_map<std::string, std::unique_ptr<BMFont>>& fontCache() {
    static std::unordered_map<std::string, std::unique_ptr<BMFont>> cache;
    return cache;
}
}  // namespace

const BMFont* BMFont::load(const std::string& file) {
    CostMeter::Scope cost(CostMeter::Kind::Data);
    const std::string path = AssetPaths::resolve(file);
    if (path.empty()) {
        ENGINE_LOG_WARN("bitmap font not found: \"%s\"", file.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second.get();
    std::vector<uint8_t> bytes;
    std::string why;
    if (!AssetPaths::readFile(path, &bytes, AssetLimits::kBitmapFontBytes, &why)) {
        ENGINE_LOG_WARN("bitmap font: cannot read \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    // The folder comes from the name as given, not from the resolved path, so page names stay
    // relative when the font's name was.
    auto font = parse(std::string(bytes.begin(), bytes.end()), AssetPaths::directoryOf(file));
    // A font that failed is not stored, so the next load reads the file again.
    if (!font)
        return nullptr;
    // Taken before the move empties `font`; the font object itself stays where it is.
    const BMFont* result = font.get();
    cache[path] = std::move(font);
    return result;
}

void BMFont::clearCache() {
    fontCache().clear();
}

const BMFont::Glyph* BMFont::glyph(uint32_t code) const {
    // The glyph returned belongs to the font and lives no longer than it does.
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The order counts: an entry for "A" then "V" says nothing about "V" then "A". A pair without an
// entry gives 0.
int BMFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings.empty())
        return 0;
    auto it = kernings.find((uint64_t(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "BMFont", [] { BMFont::clearCache(); });
}  // namespace

}  // namespace engine
