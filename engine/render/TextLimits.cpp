/*
 * Brings a label's text and font size into their limits and logs one line when either had to
 * change.
 */
#include "engine/render/TextLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::string TextLimits::bounded(const std::string& text, const char* kind) {
    if (text.size() <= kMaxLabelBytes)
        return text;
    // Back to the first byte of a character (continuation bytes are 10xxxxxx).
    size_t cut = kMaxLabelBytes;
    // A 3-byte character starting at byte 8191 has a continuation byte at 8192, so the cut moves
    // back to 8191 and drops it whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    ENGINE_LOG_WARN("%s: a text of %zu bytes is cut to its first %zu (a label holds at most %zu)",
                    kind, text.size(), cut, kMaxLabelBytes);
    return text.substr(0, cut);
}

float TextLimits::fontSize(float size, const char* kind) {
    // NaN fails the comparison and falls through to become 1.
    if (size >= 1 && size <= kMaxFontSize)
        return size;
    const float fixed = std::isnan(size) ? 1.0f : std::clamp(size, 1.0f, kMaxFontSize);
    ENGINE_LOG_WARN("%s: font size %g is out of range; %g is used", kind, static_cast<double>(size),
                    static_cast<double>(fixed));
    return fixed;
}

}  // namespace engine
