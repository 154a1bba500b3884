/*
 * Turns a string into one texture and draws it as a single quad. Setters that change the text,
 * area, alignment or font size store a value brought into range and then call rebuild, which
 * measures and wraps the text, sets the content size, renders the lines into an image and uploads
 * it. draw uses only that result, so it costs no text work per frame. The text colour is
 * multiplied in at draw time, which is why changing it needs no rebuild.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/CostMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/TextLimits.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {

constexpr const char* kKind = "text label";
constexpr int kMaxPictureSide = Image::kMaxDimension;

// The text area brought into 0..kMaxPictureSide on each side (one log line when it had to be).
Size boundedArea(float width, float height) {
    // The NaN test comes first because std::clamp compares, and each comparison with NaN is false,
    // so it would hand the NaN straight back.
    auto side = [](float v) {
        return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, float(kMaxPictureSide));
    };
    const Size area(side(width), side(height));
    // Compared with the value raised to 0, so a negative side or a NaN becomes 0 quietly, and only
    // a side above kMaxPictureSide is logged.
    if (area.width != std::max(0.0f, width) || area.height != std::max(0.0f, height))
        ENGINE_LOG_WARN("%s: a text area of %g x %g is out of range; %g x %g is used", kKind,
                        static_cast<double>(width), static_cast<double>(height),
                        static_cast<double>(area.width), static_cast<double>(area.height));
    return area;
}

}  // namespace

TextLabel::TextLabel() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size,
                             const Size& area, TextHAlign align, TextVAlign valign) {
    auto* label = new TextLabel();
    label->init();
    // The fields are set directly rather than through the setters, so the text is measured and
    // rendered once, by the rebuild below.
    label->text_ = TextLimits::bounded(text, kKind);
    label->font_ = font;
    label->size_ = TextLimits::fontSize(size, kKind);
    label->area_ = boundedArea(area.width, area.height);
    label->align_ = align;
    label->valign_ = valign;
    label->rebuild();
    label->autorelease();
    return label;
}

void TextLabel::prepare(const std::string& text, const std::string& font, float size) {
    // Quietly in range: the label's own making says what it brings into range.
    if (TextRasterizer* raster = TextRasterizer::current())
        raster->prepare(font, std::clamp(size, 1.0f, float(TextLimits::kMaxFontSize)), text);
}

void TextLabel::setString(const std::string& text) {
    std::string bounded = TextLimits::bounded(text, kKind);
    // Compared after the cut: a new text that differs only beyond the limit leaves the label as it
    // is.
    if (bounded == text_)
        return;
    text_ = std::move(bounded);
    rebuild();
}

void TextLabel::setDimensions(float width, float height) {
    area_ = boundedArea(width, height);
    rebuild();
}

void TextLabel::setAlignment(TextHAlign align, TextVAlign valign) {
    align_ = align;
    valign_ = valign;
    rebuild();
}

void TextLabel::setFontSize(float size) {
    size_ = TextLimits::fontSize(size, kKind);
    rebuild();
}

void TextLabel::rebuild() {
    // Measuring and wrapping are text work as much as drawing the lines is.
    CostMeter::Scope cost(CostMeter::Kind::Text);
    // The old texture goes first, so each early return below leaves a label that draws nothing
    // rather than one that still shows its former text.
    texture_ = nullptr;
    lineCount_ = 0;
    TextRasterizer* raster = TextRasterizer::current();
    if (!raster) {
        // With nothing to measure by, a side given as 0 stays 0 in the content size.
        setContentSize(area_);
        return;
    }
    auto measure = [&](const std::string& s) { return raster->measure(font_, size_, s); };
    std::vector<std::string> lines = wrapText(text_, area_.width, measure);
    const float lineHeight = raster->lineHeight(font_, size_);
    // As tall as its text, the label is still one picture: lines below its largest height go.
    const size_t fit = lineHeight > 0 ? size_t(float(kMaxPictureSide) / lineHeight) : lines.size();
    // Only a label as tall as its text is cut here; a fixed height already bounds the picture.
    // With a line height of 30 and a side of 4096, fit is 136, so 200 lines become 136. One line
    // is kept even when fit is 0.
    if (area_.height <= 0 && lines.size() > fit) {
        ENGINE_LOG_WARN("%s: %zu lines do not fit one picture of %d pixels; the first %zu are kept",
                        kKind, lines.size(), kMaxPictureSide, fit);
        lines.resize(std::max<size_t>(fit, 1));
    }
    lineCount_ = lines.size();
    float widest = 0;
    for (const auto& l : lines)
        widest = std::max(widest, measure(l));
    const float w = area_.width > 0 ? area_.width : std::ceil(widest);
    const float h = area_.height > 0 ? area_.height : lineHeight * float(lines.size());
    // Set before the device is asked for, so layout gets the right size even when no picture can
    // be made.
    setContentSize(Size(w, h));
    const int pw = int(std::ceil(w)), ph = int(std::ceil(h));
    GraphicsDevice* device = GraphicsDevice::current();
    // An empty text still wraps to one empty line, so it has a line count of 1 and, with area
    // height 0, the height of a line, but no texture.
    if (!device || pw <= 0 || ph <= 0 || text_.empty())
        return;
    RefPtr<Image> image(Image::create());
    if (!raster->render(font_, size_, lines, pw, ph, align_, valign_, image.get()))
        return;
    texture_ = device->createTexture(*image, "");
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    if (!texture_)
        return;
    const Size& size = getContentSize();
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    TexturedQuad quad;
    quad.texture = texture_.get();
    // Each product is at most 255 × 255, so dividing by 255 fits a byte again: 200 times 128 gives
    // 25600 / 255 = 100, rounded down.
    quad.color = Color4B(uint8_t(unsigned(color.r) * textColor_.r / 255),
                         uint8_t(unsigned(color.g) * textColor_.g / 255),
                         uint8_t(unsigned(color.b) * textColor_.b / 255),
                         uint8_t(unsigned(color.a) * textColor_.a / 255));
    // The picture is whole pixels; the content may be a fraction smaller.
    const float u1 = size.width / tw, v1 = size.height / th;
    // v runs against y: the corners at y = 0 take v1 and those at full height take 0, since the
    // picture's rows start at the top. A width of 100.5 in a 101 pixel picture gives u1 = 100.5 /
    // 101, which keeps the text unscaled.
    quad.corners[0] = transform.apply(Vec2(0, 0));
    quad.corners[1] = transform.apply(Vec2(size.width, 0));
    quad.corners[2] = transform.apply(Vec2(size.width, size.height));
    quad.corners[3] = transform.apply(Vec2(0, size.height));
    quad.uv[0] = Vec2(0, v1);
    quad.uv[1] = Vec2(u1, v1);
    quad.uv[2] = Vec2(u1, 0);
    quad.uv[3] = Vec2(0, 0);
    renderer.drawQuad(quad);
}

}  // namespace engine
