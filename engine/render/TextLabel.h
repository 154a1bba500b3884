#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/TextAlign.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A label of TrueType text (through the installed text rasterizer, SDL_ttf). Its text area
// (width, height) works like this: width 0 = one line per "\n", as wide as the widest line;
// width w > 0 wraps at w; height 0 = as tall as the text; height h > 0 = exactly h tall, the
// text placed by the vertical alignment (and cut off below). The content size is the area so
// found, so it gives the rendered height. Anchor point (0.5, 0.5). The text is drawn in the text
// colour (white by default) times the node's cascaded colour.
//
// Bounds (one log line each time one applies): the text is cut to TextLimits::kMaxLabelBytes, the
// font size kept in 1..TextLimits::kMaxFontSize, each side of the text area in 0..4096 pixels, and
// a label as tall as its text keeps only the lines that fit one picture of 4096 pixels (its
// content size then says how tall what it shows is).
class TextLabel : public Node {
  public:
    // `font` is a ".ttf" asset or a font name; anything not found uses DejaVu Sans.
    static TextLabel* create(const std::string& text, const std::string& font, float size,
                             const Size& area = Size(), TextHAlign align = TextHAlign::Left,
                             TextVAlign valign = TextVAlign::Top);

    // Gets the font and the text of a label made later ready off the frame loop (see
    // TextRasterizer::prepare); nothing without a text backend.
    static void prepare(const std::string& text, const std::string& font, float size);

    const char* getClassName() const override { return "TextLabel"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setDimensions(float width, float height);
    // The text area (width 0: no wrapping; height 0: as tall as the text), in pixels.
    const Size& getDimensions() const { return area_; }
    void setAlignment(TextHAlign align, TextVAlign valign);
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    const std::string& getFontName() const { return font_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    size_t getLineCount() const { return lineCount_; }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;

  protected:
    TextLabel();

  private:
    void rebuild();

    std::string text_;
    std::string font_;
    float size_ = 24;
    Size area_;
    TextHAlign align_ = TextHAlign::Left;
    TextVAlign valign_ = TextVAlign::Top;
    Color4B textColor_;
    RefPtr<Texture> texture_;
    size_t lineCount_ = 0;
};

}  // namespace engine
