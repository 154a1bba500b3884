/*
 * Each quad becomes four vertices in a pending batch, which goes to the sink when the texture or
 * blend mode changes, when the batch is full, or when the clip or target is about to change. The
 * index buffer is filled once and shared by the batches, because only the number of indices used
 * differs. The last quads stay pending until flush is called, so a caller has to finish its
 * drawing with it.
 */
#include "engine/render/BatchRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

BatchRenderer::BatchRenderer(BatchSink* sink) : sink_(sink) {
    vertices_.reserve(kMaxQuadsPerBatch * 4);
    indices_.reserve(kMaxQuadsPerBatch * 6);
    // The index pattern of every batch is the same: two triangles a quad.
    for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
        const int v = q * 4;
        indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    clips_.reserve(16);
}

void BatchRenderer::beginTarget(float width, float height) {
    // Pending quads were flipped with the old height and belong under the old clip, so they go out
    // before either changes.
    flush();
    width_ = width;
    height_ = height;
    clips_.clear();
    sink_->setClip(false, 0, 0, 0, 0);
}

void BatchRenderer::flush() {
    if (vertices_.empty())
        return;
    const int quads = static_cast<int>(vertices_.size() / 4);
    sink_->submit(texture_, blend_, vertices_.data(), static_cast<int>(vertices_.size()),
                  indices_.data(), quads * 6);
    vertices_.clear();
    ++batches_;
}

void BatchRenderer::drawQuad(const TexturedQuad& quad) {
    if (quad.color.a == 0)
        return;
    // A full batch is sent when the next quad arrives, not when it fills. A first quad without
    // texture in Normal blend matches the initial state and needs no flush.
    if (quad.texture != texture_ || quad.blend != blend_ ||
        vertices_.size() >= static_cast<size_t>(kMaxQuadsPerBatch) * 4) {
        flush();
        texture_ = quad.texture;
        blend_ = quad.blend;
        premultiplied_ = quad.texture && sink_->isPremultiplied(quad.texture);
    }
    BatchVertex v;
    v.r = quad.color.r;
    v.g = quad.color.g;
    v.b = quad.color.b;
    v.a = quad.color.a;
    // With colour 200 and opacity 128, the result is 200 * 128 / 255 = 100.
    if (premultiplied_) {
        // Premultiplied texels: the opacity scales the colour too.
        v.r = static_cast<uint8_t>(unsigned(v.r) * v.a / 255);
        v.g = static_cast<uint8_t>(unsigned(v.g) * v.a / 255);
        v.b = static_cast<uint8_t>(unsigned(v.b) * v.a / 255);
    }
    for (int i = 0; i < 4; ++i) {
        v.x = quad.corners[i].x;
        v.y = height_ - quad.corners[i].y;
        v.u = quad.uv[i].x;
        v.v = quad.uv[i].y;
        vertices_.push_back(v);
    }
    ++quads_;
}

void BatchRenderer::pushClipRect(const Rect& windowRect) {
    Rect r = windowRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(r.getMinX(), outer.getMinX());
        const float y0 = std::max(r.getMinY(), outer.getMinY());
        const float x1 = std::min(r.getMaxX(), outer.getMaxX());
        const float y1 = std::min(r.getMaxY(), outer.getMaxY());
        // Clips that don't meet give an empty rectangle, not a negative size: 0..100 with 150..200
        // gives x0 = 150 and width 0.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    // Quads queued so far must still be drawn under the clip that held when they were added.
    flush();
    clips_.push_back(r);
    applyClip();
}

void BatchRenderer::popClipRect() {
    if (clips_.empty())
        return;
    flush();
    clips_.pop_back();
    applyClip();
}

void BatchRenderer::applyClip() {
    if (clips_.empty()) {
        sink_->setClip(false, 0, 0, 0, 0);
        return;
    }
    const Rect& r = clips_.back();
    // Edges are rounded, not the size, so neighbouring clips share an edge without gap or overlap:
    // 10.4..20.6 becomes 10..21, 11 pixels wide. The flip makes the rectangle's largest y its top.
    const int x0 = static_cast<int>(std::floor(r.getMinX() + 0.5f));
    const int x1 = static_cast<int>(std::floor(r.getMaxX() + 0.5f));
    const int top = static_cast<int>(std::floor(height_ - r.getMaxY() + 0.5f));
    const int bottom = static_cast<int>(std::floor(height_ - r.getMinY() + 0.5f));
    sink_->setClip(true, x0, top, std::max(0, x1 - x0), std::max(0, bottom - top));
}

}  // namespace engine
