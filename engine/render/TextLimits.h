#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What one label (TrueType or bitmap font) takes on. A longer text is cut at a character
// boundary, with one log line; a text that needs more than one picture can hold (4096 pixels)
// belongs in several labels.
struct TextLimits {
    // Bytes of UTF-8 one label holds.
    static constexpr size_t kMaxLabelBytes = 8192;
    // Font sizes in pixels; smaller than 1 or larger than this are brought into range.
    static constexpr float kMaxFontSize = 512;

    // `text` cut to kMaxLabelBytes at a character boundary; one log line naming `kind` when it
    // had to be cut.
    static std::string bounded(const std::string& text, const char* kind);
    // `size` brought into 1..kMaxFontSize (1 for what is not a number); one log line when it
    // had to be.
    static float fontSize(float size, const char* kind);
};

}  // namespace engine
