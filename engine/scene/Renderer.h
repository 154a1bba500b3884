#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Texture;

// How a quad is composited over what is already drawn: normal alpha blending, or additive light
// (particles that glow).
enum class BlendMode { Normal, Additive };

// One textured quad in window pixels: corners bottom-left, bottom-right, top-right, top-left;
// texture coordinates (u, v) of the same corners, v = 0 at the picture's top row; straight
// (not premultiplied) colour and alpha.
struct TexturedQuad {
    const Texture* texture = nullptr;
    Vec2 corners[4];
    Vec2 uv[4];
    Color4B color;
    BlendMode blend = BlendMode::Normal;
};

// Where nodes draw. Backends rasterize (SDL) or only count (benchmarks, tests).
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void drawQuad(const TexturedQuad& quad) = 0;
    // Limits drawing to a window rectangle (window pixels, origin bottom-left) until the
    // matching pop; nested clips intersect. Used by scroll views.
    virtual void pushClipRect(const Rect& windowRect) { (void)windowRect; }
    virtual void popClipRect() {}
};

}  // namespace engine
