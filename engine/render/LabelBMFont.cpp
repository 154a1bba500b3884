/*
 * Turns a text and a bitmap font into a list of textured glyph rectangles, then draws from that
 * list. Each setter that changes the text, width or alignment ends in layout(), which rebuilds the
 * quads, the line count and the content size from scratch, so draw() measures no text. The font
 * must be loaded before layout() runs, and pages_ runs parallel to the font's page list, because a
 * glyph names its texture by index.
 */
#include "engine/render/LabelBMFont.h"

#include <algorithm>

#include "engine/frame/Director.h"
#include "engine/render/BMFont.h"
#include "engine/render/TextLimits.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

LabelBMFont::LabelBMFont() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The label is returned even when the font cannot be loaded; hasFont() tells the two cases apart.
LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlign align) {
    auto* label = new LabelBMFont();
    label->initWithFont(text, fntFile, width, align);
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithFont(const std::string& text, const std::string& fntFile, float width,
                               TextHAlign align) {
    init();
    font_ = BMFont::load(fntFile);
    pages_.clear();
    if (font_) {
        TextureProvider* provider = Director::getInstance()->getTextureProvider();
        for (const std::string& page : font_->pages) {
            // A page whose texture is not found still takes its slot, as null: leaving it out
            // would shift the later pages, and glyphs would draw from the wrong picture.
            Texture* t = provider ? provider->getTexture(page) : nullptr;
            pages_.emplace_back(t);
        }
    }
    text_ = TextLimits::bounded(text, "bitmap-font label");
    width_ = std::max(0.0f, width);
    align_ = align;
    layout();
    return font_ != nullptr;
}

void LabelBMFont::setString(const std::string& text) {
    std::string bounded = TextLimits::bounded(text, "bitmap-font label");
    // The bounded text is compared, not the raw one, since text_ holds the bounded form.
    if (bounded == text_)
        return;
    text_ = std::move(bounded);
    layout();
}

void LabelBMFont::setWidth(float width) {
    // A negative width counts as 0, which turns wrapping off.
    width_ = std::max(0.0f, width);
    layout();
}

void LabelBMFont::setAlignment(TextHAlign align) {
    align_ = align;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    lines_ = 0;
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const std::vector<uint32_t> codes = decodeUtf8(text_);
    // Break into lines of code points: at "\n", and at the last space before the width.
    std::vector<std::vector<uint32_t>> lines(1);
    // Width of a whole line: the glyph advances plus the kerning of neighbouring pairs. A code
    // missing from the font adds no advance.
    auto advanceOf = [&](const std::vector<uint32_t>& line) {
        int x = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (const BMFont::Glyph* g = font_->glyph(line[i]))
                x += g->xAdvance;
            if (i + 1 < line.size())
                x += font_->kerning(line[i], line[i + 1]);
        }
        return x;
    };
    int lineAdvance = 0;  // of the last line, kept up to date glyph by glyph
    for (uint32_t c : codes) {
        if (c == '\n') {
            lines.emplace_back();
            lineAdvance = 0;
            continue;
        }
        std::vector<uint32_t>& line = lines.back();
        // Kerning is added before push_back, while line.back() is still the previous code.
        if (!line.empty())
            lineAdvance += font_->kerning(line.back(), c);
        line.push_back(c);
        if (const BMFont::Glyph* g = font_->glyph(c))
            lineAdvance += g->xAdvance;
        // A space never starts a break itself, and a line of one glyph stays even when too wide,
        // since cutting it would leave an empty line behind. With a width of 35 and 10 units a
        // glyph, "ab cd" overflows at c (40): "ab" stays and "c" opens the next line, where d
        // joins it.
        if (width_ > 0 && c != ' ' && float(lineAdvance) > width_ && line.size() > 1) {
            // Move the last word to a new line (or just the last glyph when there is no space).
            size_t cut = line.size() - 1;
            for (size_t i = line.size() - 1; i > 0; --i) {
                if (line[i - 1] == ' ') {
                    cut = i;
                    break;
                }
            }
            std::vector<uint32_t> next(line.begin() + long(cut), line.end());
            line.resize(cut);
            // Spaces at the break are dropped so that they do not count when the line is centred
            // or right-aligned.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            // push_back may move the lines in memory, so `line` must not be used after it.
            lines.push_back(std::move(next));
            lineAdvance = advanceOf(lines.back());  // what moved on: one word at most
        }
    }
    // At least 1: the list starts with one empty line, so an empty text still has the height of a
    // line.
    lines_ = lines.size();
    std::vector<int> widths;
    int widest = 0;
    for (const auto& line : lines) {
        widths.push_back(advanceOf(line));
        widest = std::max(widest, widths.back());
    }
    const float w = width_ > 0 ? width_ : float(widest);
    const float h = float(lines.size()) * float(font_->lineHeight);
    setContentSize(Size(w, h));
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        // Start of the pen: a line of 60 in a width of 100 starts at 20 when centred and at 40
        // when right-aligned.
        float x = 0;
        if (align_ == TextHAlign::Center)
            x = (w - float(widths[li])) * 0.5f;
        else if (align_ == TextHAlign::Right)
            x = w - float(widths[li]);
        // y grows upwards, so the first line hangs from the full height: three lines of 20 have
        // their tops at 60, 40 and 20.
        const float top = h - float(li) * float(font_->lineHeight);
        for (size_t i = 0; i < line.size(); ++i) {
            const BMFont::Glyph* g = font_->glyph(line[i]);
            if (!g)
                continue;
            // A glyph without a picture area gets no quad but still moves the pen below.
            if (g->width > 0 && g->height > 0) {
                GlyphQuad q;
                const float gx = x + float(g->xOffset);
                const float gTop = top - float(g->yOffset);
                q.rect = Rect(gx, gTop - float(g->height), float(g->width), float(g->height));
                q.source = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
                q.page = g->page;
                quads_.push_back(q);
            }
            x += float(g->xAdvance);
            if (i + 1 < line.size())
                x += float(font_->kerning(line[i], line[i + 1]));
        }
    }
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    TexturedQuad quad;
    quad.color = color;
    for (const GlyphQuad& g : quads_) {
        if (g.page < 0 || size_t(g.page) >= pages_.size() || !pages_[size_t(g.page)])
            continue;
        const Texture* page = pages_[size_t(g.page)].get();
        const float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
        if (tw <= 0 || th <= 0)
            continue;
        quad.texture = page;
        quad.corners[0] = transform.apply(Vec2(g.rect.getMinX(), g.rect.getMinY()));
        quad.corners[1] = transform.apply(Vec2(g.rect.getMaxX(), g.rect.getMinY()));
        quad.corners[2] = transform.apply(Vec2(g.rect.getMaxX(), g.rect.getMaxY()));
        quad.corners[3] = transform.apply(Vec2(g.rect.getMinX(), g.rect.getMaxY()));
        // Page pixels become 0..1, and source y runs down the page, so the bottom corners take v1.
        // A glyph 32 wide at x 64 on a page 256 wide has u from 0.25 to 0.375.
        const float u0 = g.source.getMinX() / tw, u1 = g.source.getMaxX() / tw;
        const float v0 = g.source.getMinY() / th, v1 = g.source.getMaxY() / th;
        quad.uv[0] = Vec2(u0, v1);
        quad.uv[1] = Vec2(u1, v1);
        quad.uv[2] = Vec2(u1, v0);
        quad.uv[3] = Vec2(u0, v0);
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
