#pragma once

#include <cstdint>

#include "engine/scene/Renderer.h"

namespace engine {

class Texture;

// One vertex as the rasterizer takes it: position in target pixels (origin top-left, y down),
// colour that multiplies the texel, texture coordinates. Same layout as SDL_Vertex.
struct BatchVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// Where a BatchRenderer sends its batches: the SDL backend rasterizes them, benchmarks only
// count them.
class BatchSink {
  public:
    virtual ~BatchSink() = default;
    // True when the texture's pixels are stored with premultiplied alpha (render targets).
    virtual bool isPremultiplied(const Texture* texture) const {
        (void)texture;
        return false;
    }
    // Draws triangles: `indexCount` indices into `vertices`, all with one texture (null = plain
    // colour) and one blend mode.
    virtual void submit(const Texture* texture, BlendMode blend, const BatchVertex* vertices,
                        int vertexCount, const int* indices, int indexCount) = 0;
    // Limits drawing to a rectangle in target pixels (x, y top-left, w, h), or lifts the limit.
    virtual void setClip(bool enabled, int x, int y, int w, int h) = 0;
};

}  // namespace engine
