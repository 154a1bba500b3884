/*
 * Draws a picture filled from its left edge up to a percentage. The quad and its texture range
 * shrink by the same fraction, so the picture is cut off rather than squeezed.
 */
#include "engine/widget/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Renderer.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    bar->init();
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    auto* bar = new LoadingBar();
    bar->initWithFile(file);
    bar->setPercent(percent);
    bar->autorelease();
    return bar;
}

void LoadingBar::setPercent(float percent) {
    // NaN is tested first because std::clamp() would let it through, and it would then reach the
    // quad's corners.
    percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    const Texture* texture = getTexture();
    // The pixel sizes are divisors below, so zero must not get past this point.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    const float fraction = percent_ / 100.0f;
    if (fraction <= 0)
        return;
    const Size& size = getContentSize();
    // A bar 200 wide at 25 percent gives a quad 50 wide.
    const float width = size.width * fraction;
    TexturedQuad quad;
    quad.texture = texture;
    quad.color = color;
    quad.corners[0] = transform.apply(Vec2(0, 0));
    quad.corners[1] = transform.apply(Vec2(width, 0));
    quad.corners[2] = transform.apply(Vec2(width, size.height));
    quad.corners[3] = transform.apply(Vec2(0, size.height));
    const Rect& rect = getTextureRect();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    float uLeft = rect.getMinX() / tw, uRight = rect.getMaxX() / tw;
    float vTop = rect.getMinY() / th, vBottom = rect.getMaxY() / th;
    // Swapped before the cut is made, so a flipped bar still fills from the left: with uLeft 1 and
    // uRight 0, 25 percent ends at 0.75.
    if (isFlippedX())
        std::swap(uLeft, uRight);
    if (isFlippedY())
        std::swap(vTop, vBottom);
    // The bar's left edge on screen keeps its texture coordinate; the right edge moves in.
    const float uEnd = uLeft + (uRight - uLeft) * fraction;
    // Same order as the corners. The corner at (0, 0) takes the rect's largest y, as texture rows
    // run opposite to the node's y axis.
    quad.uv[0] = Vec2(uLeft, vBottom);
    quad.uv[1] = Vec2(uEnd, vBottom);
    quad.uv[2] = Vec2(uEnd, vTop);
    quad.uv[3] = Vec2(uLeft, vTop);
    renderer.drawQuad(quad);
}

}  // namespace engine
