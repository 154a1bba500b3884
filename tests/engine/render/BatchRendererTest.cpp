/*
 * Sends quads and clip rectangles through BatchRenderer and checks what arrives at its BatchSink.
 * RecordingSink stands in for a graphics back end and stores each batch and clip change in order
 * of arrival. Every test begins a target first, since its height is needed to turn window
 * coordinates, with y going up, into the target's, with y going down. Quads may stay in an open
 * batch until flush, so batches are checked after it.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTest.h"

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/BatchRenderer.h"
#include "engine/scene/Texture.h"

namespace {

// Pictures and textures are autoreleased: the fixture drains the pool.
class BatchRendererTest : public enginetest::EngineTest {};

using namespace engine;

struct RecordingSink : BatchSink {
    struct Batch {
        const Texture* texture;
        BlendMode blend;
        std::vector<BatchVertex> vertices;
        int indexCount;
    };
    std::vector<Batch> batches;
    std::vector<std::vector<int>> clips;  // {enabled, x, y, w, h}

    void submit(const Texture* t, BlendMode b, const BatchVertex* v, int n, const int*,
                int indexCount) override {
        // The vertices are copied because the pointer belongs to the caller, who may reuse the
        // buffer after this call.
        batches.push_back({t, b, std::vector<BatchVertex>(v, v + n), indexCount});
    }
    void setClip(bool enabled, int x, int y, int w, int h) override {
        clips.push_back({enabled ? 1 : 0, x, y, w, h});
    }
};

// Builds a 10 by 10 square whose corners run from (x, y) along the bottom edge, then back along
// the top.
TexturedQuad quadAt(const Texture* t, float x, float y) {
    TexturedQuad q;
    q.texture = t;
    q.corners[0] = Vec2(x, y);
    q.corners[1] = Vec2(x + 10, y);
    q.corners[2] = Vec2(x + 10, y + 10);
    q.corners[3] = Vec2(x, y + 10);
    return q;
}

TEST_F(BatchRendererTest, JoinsRunsOfOneTextureAndBlendIntoOneBatch) {
    RefPtr<Texture> a(Texture::create(4, 4)), b(Texture::create(4, 4));
    RecordingSink sink;
    BatchRenderer r(&sink);
    r.beginTarget(100, 100);
    // The five quads fall into runs a a, b, b additive, a. That makes four batches, the first with
    // 2 × 4 vertices and 2 × 6 indices.
    r.drawQuad(quadAt(a.get(), 0, 0));
    r.drawQuad(quadAt(a.get(), 10, 0));
    r.drawQuad(quadAt(b.get(), 20, 0));
    TexturedQuad glow = quadAt(b.get(), 30, 0);
    glow.blend = BlendMode::Additive;
    r.drawQuad(glow);
    r.drawQuad(quadAt(a.get(), 40, 0));
    r.flush();
    ASSERT_EQ(sink.batches.size(), 4u);
    EXPECT_EQ(sink.batches[0].texture, a.get());
    EXPECT_EQ(sink.batches[0].vertices.size(), 8u);
    EXPECT_EQ(sink.batches[0].indexCount, 12);
    EXPECT_EQ(sink.batches[2].blend, BlendMode::Additive);
    EXPECT_EQ(sink.batches[3].texture, a.get());  // drawing order is kept, not re-sorted
}

TEST_F(BatchRendererTest, FlipsYToTheTargetsTopLeftOriginAndSkipsInvisibleQuads) {
    RefPtr<Texture> a(Texture::create(4, 4));
    RecordingSink sink;
    BatchRenderer r(&sink);
    r.beginTarget(100, 50);
    TexturedQuad hidden = quadAt(a.get(), 0, 0);
    // With zero alpha the quad would draw nothing, so it must not reach the sink; the single batch
    // of 4 vertices below is the other quad.
    hidden.color.a = 0;
    r.drawQuad(hidden);
    r.drawQuad(quadAt(a.get(), 5, 0));
    r.flush();
    ASSERT_EQ(sink.batches.size(), 1u);
    const auto& v = sink.batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 5);
    EXPECT_FLOAT_EQ(v[0].y, 50);  // window y 0 is the target's bottom row
    // Corner 2 lies at window y 10, and 50 − 10 = 40.
    EXPECT_FLOAT_EQ(v[2].y, 40);
}

TEST_F(BatchRendererTest, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    RecordingSink sink;
    BatchRenderer r(&sink);
    r.beginTarget(100, 100);
    // Drops whatever beginTarget may have reported, so that the indices below count the pushes and
    // pops alone.
    sink.clips.clear();
    // Covers window y 10 to 60, so its top edge in the target is 100 − 60 = 40.
    r.pushClipRect(Rect(10, 10, 50, 50));
    r.pushClipRect(Rect(40, 0, 50, 30));
    r.pushClipRect(Rect(80, 80, 10, 10));  // outside: nothing at all
    r.popClipRect();
    r.popClipRect();
    r.popClipRect();
    // Three pushes and three pops each report one clip.
    ASSERT_EQ(sink.clips.size(), 6u);
    EXPECT_EQ(sink.clips[0], (std::vector<int>{1, 10, 40, 50, 50}));
    // (40..60) × (10..30) in window pixels → top-left y = 100 − 30.
    EXPECT_EQ(sink.clips[1], (std::vector<int>{1, 40, 70, 20, 20}));
    // An empty intersection may have zero width, zero height or both; the product accepts each
    // form.
    EXPECT_EQ(sink.clips[2][3] * sink.clips[2][4], 0);
    EXPECT_EQ(sink.clips[3], sink.clips[1]);
    EXPECT_EQ(sink.clips[4], sink.clips[0]);
    // With the last rectangle popped, clipping is switched off, and the remaining numbers no
    // longer matter.
    EXPECT_EQ(sink.clips[5][0], 0);
}

}  // namespace
