#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/BatchSink.h"
#include "engine/scene/Renderer.h"

namespace engine {

// The engine's renderer: turns quads into triangles in target pixels (y flipped to the target's
// top-left origin), joins consecutive quads of one texture and blend mode into one batch, and
// keeps the clip stack (nested clips intersect). Allocates nothing once its buffers have grown.
class BatchRenderer : public Renderer {
  public:
    static constexpr int kMaxQuadsPerBatch = 4096;

    explicit BatchRenderer(BatchSink* sink);

    // Starts drawing into a target `height` pixels high (the y flip needs it); drops any clip.
    void beginTarget(float width, float height);
    // Sends the pending batch to the sink.
    void flush();

    void drawQuad(const TexturedQuad& quad) override;
    void pushClipRect(const Rect& windowRect) override;
    void popClipRect() override;

    // The clip in force (window pixels), and whether there is one.
    bool hasClip() const { return !clips_.empty(); }
    const Rect& currentClip() const { return clips_.back(); }
    const std::vector<Rect>& clips() const { return clips_; }

    // Counters since construction, for tests and benchmarks.
    uint64_t quadCount() const { return quads_; }
    uint64_t batchCount() const { return batches_; }

  private:
    void applyClip();

    BatchSink* sink_;
    float width_ = 0;
    float height_ = 0;
    std::vector<BatchVertex> vertices_;
    std::vector<int> indices_;
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    bool premultiplied_ = false;
    std::vector<Rect> clips_;
    uint64_t quads_ = 0;
    uint64_t batches_ = 0;
};

}  // namespace engine
