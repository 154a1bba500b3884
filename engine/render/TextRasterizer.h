#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/TextAlign.h"

namespace engine {

class Image;

// What a text label asks of the font backend (SDL_ttf): measuring and drawing lines of text.
class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    static TextRasterizer* current();
    static void setCurrent(TextRasterizer* rasterizer);

    // Width in pixels of one line of UTF-8 text in `font` at `size` pixels.
    virtual float measure(const std::string& font, float size, const std::string& line) = 0;
    // Distance in pixels from one line to the next.
    virtual float lineHeight(const std::string& font, float size) = 0;
    // Draws the lines, white on transparent, into `out` (resized to width × height), each line
    // placed across the width by `align`, the block placed in the height by `valign`.
    virtual bool render(const std::string& font, float size, const std::vector<std::string>& lines,
                        int width, int height, TextHAlign align, TextVAlign valign, Image* out) = 0;
    // Gets `font` at `size` pixels ready off the frame loop, with `text` drawn once, so that a
    // label made with them later finds the font open and those glyphs drawn before (the first
    // text at a size cost its frame a millisecond or two). Nothing by default.
    virtual void prepare(const std::string& font, float size, const std::string& text) {
        (void)font;
        (void)size;
        (void)text;
    }
};

// Breaks UTF-8 text into lines: at "\n", and with maxWidth > 0 at spaces so that no line is
// wider than maxWidth (a single word wider than that is broken between characters). Each word is
// measured about once, so the cost grows with the length of the text, not with its square.
std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& measure);

}  // namespace engine
