#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/TextAlign.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

struct BMFont;

// A label drawn with a bitmap font (".fnt", BMFont text format). Lines break at "\n" and, with
// a width above 0, at spaces so that no line is wider than the width. The content size is
// (the width, or the widest line when the width is 0) × (lines × the font's line height); the
// anchor point is (0.5, 0.5). Glyphs missing from the font are skipped. A missing font gives one
// log line and an empty label.
class LabelBMFont : public Node {
  public:
    // One glyph as laid out: its rectangle in the label's space (y up) and in its page.
    struct GlyphQuad {
        Rect rect;
        Rect source;  // page pixels from the top-left corner
        int page = 0;
    };

    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlign align = TextHAlign::Left);
    bool initWithFont(const std::string& text, const std::string& fntFile, float width,
                      TextHAlign align);

    const char* getClassName() const override { return "LabelBMFont"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWidth(float width);
    void setAlignment(TextHAlign align);
    bool hasFont() const { return font_ != nullptr; }
    const std::vector<GlyphQuad>& getGlyphQuads() const { return quads_; }
    size_t getLineCount() const { return lines_; }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;

  protected:
    LabelBMFont();

  private:
    void layout();

    const BMFont* font_ = nullptr;
    std::vector<RefPtr<Texture>> pages_;
    std::string text_;
    float width_ = 0;
    TextHAlign align_ = TextHAlign::Left;
    std::vector<GlyphQuad> quads_;
    size_t lines_ = 0;
};

}  // namespace engine
