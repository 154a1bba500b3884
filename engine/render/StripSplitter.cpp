/*
 * Sorts textured triangles into one bucket per picture strip, then hands each bucket to the
 * caller's draw function. Each triangle is clipped into convex pieces that wait in the current
 * group; when a triangle shares no corner with the one before it, the group moves into the
 * buckets. If a new group would end up under something already bucketed, the buckets are drawn
 * first. The buckets, the group's pieces and their corners are members reused between calls, and a
 * call leaves them empty on return.
 */
#include "engine/render/StripSplitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

uint8_t mixChannel(uint8_t from, uint8_t to, double t) {
    const double c = double(from) + t * (double(to) - double(from));
    return uint8_t(std::clamp(std::lround(c), 0L, 255L));
}

// The point where the edge between p and q crosses the line v = line, which lies strictly
// between their v. Computed from the end with the smaller v, whichever way the edge runs.
BatchVertex crossing(const BatchVertex& p, const BatchVertex& q, float line) {
    // Two triangles may run their common edge in opposite directions; ordering the ends gives both
    // the same arithmetic and so the same rounding. As the line is strictly between the ends, the
    // divisor below is never zero.
    const BatchVertex& a = p.v < q.v ? p : q;
    const BatchVertex& b = p.v < q.v ? q : p;
    const double t = (double(line) - double(a.v)) / (double(b.v) - double(a.v));
    BatchVertex out;
    out.x = float(double(a.x) + t * (double(b.x) - double(a.x)));
    out.y = float(double(a.y) + t * (double(b.y) - double(a.y)));
    out.u = float(double(a.u) + t * (double(b.u) - double(a.u)));
    out.v = line;
    out.r = mixChannel(a.r, b.r, t);
    out.g = mixChannel(a.g, b.g, t);
    out.b = mixChannel(a.b, b.b, t);
    out.a = mixChannel(a.a, b.a, t);
    return out;
}

// Strict on both sides: an end lying on the line is no crossing, since cutTriangle already keeps
// that corner as inside, and counting it here would add it twice.
bool crosses(float from, float to, float line) {
    return (from < line && to > line) || (from > line && to < line);
}

// The picture's row at v, kept within -1 .. height (NaN goes to -1).
int rowAt(float v, int height) {
    const double row = std::floor(double(v) * double(height));
    // Written as a negation so that NaN, which fails the comparison, lands here too. Both limits
    // are applied before the cast, because converting an out-of-range double to int is undefined.
    if (!(row >= -1))
        return -1;
    return row > double(height) ? height : int(row);
}

}  // namespace

void StripSplitter::Box::add(const Box& o) {
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
}

void StripSplitter::split(const PictureStrips& strips, const BatchVertex* vertices, int vertexCount,
                          const int* indices, int indexCount, const Draw& draw) {
    if (size_t(strips.count()) > buckets_.size())
        buckets_.resize(size_t(strips.count()));
    group_.clear();
    groupVertices_.clear();
    int last[3] = {-1, -1, -1};
    bool open = false;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int* tri = indices + i;
        if (std::any_of(tri, tri + 3, [&](int k) { return k < 0 || k >= vertexCount; }))
            continue;
        // For a quad indexed 0,1,2 then 0,2,3 the second triangle joins; a following 4,5,6 shares
        // nothing and closes the group.
        const bool joined =
            open && std::any_of(tri, tri + 3, [&](int k) { return std::count(last, last + 3, k); });
        if (!joined && open)
            addGroup(draw);
        cutTriangle(strips, vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]);
        std::copy(tri, tri + 3, last);
        open = true;
    }
    addGroup(draw);
    drawBuckets(draw);
}

void StripSplitter::cutTriangle(const PictureStrips& strips, const BatchVertex& a,
                                const BatchVertex& b, const BatchVertex& c) {
    const BatchVertex corners[3] = {a, b, c};
    const float low = std::min({a.v, b.v, c.v});
    const float high = std::max({a.v, b.v, c.v});
    const bool flat = !(low < high);
    const int height = strips.height();
    // One strip more on each side than the rows say: v × height may round across a line.
    int from = std::max(0, strips.stripOfRow(rowAt(low, height)) - (flat ? 0 : 1));
    int to = std::min(strips.count() - 1, strips.stripOfRow(rowAt(high, height)) + (flat ? 0 : 1));
    if (flat)
        to = from;  // a triangle of one row of texels is drawn whole by the strip of that row
    constexpr float kNone = std::numeric_limits<float>::infinity();
    for (int k = from; k <= to; ++k) {
        const PictureStrips::Strip s = strips.strip(k);
        // The outer strips reach to infinity, so v below 0 or above 1 is still drawn, by the first
        // or the last strip.
        const float top = k == 0 ? -kNone : float(s.first) / float(height);
        const float bottom = k == strips.count() - 1 ? kNone : float(s.end) / float(height);
        if (!flat && (high <= top || low >= bottom))
            continue;
        const size_t start = groupVertices_.size();
        auto inside = [&](float v) { return flat || (v >= top && v <= bottom); };
        for (int e = 0; e < 3; ++e) {
            const BatchVertex& p = corners[e];
            const BatchVertex& q = corners[(e + 1) % 3];
            // With v of 0.2, 0.8, 0.2 and a first band ending at 0.5, the walk keeps corner 0, the
            // crossing towards corner 1, the crossing back, and corner 2: a four-cornered piece.
            if (inside(p.v))
                groupVertices_.push_back(p);
            if (flat)
                continue;
            // The lines crossed on the way from p to q, in that order.
            const float first = p.v < q.v ? top : bottom;
            const float second = p.v < q.v ? bottom : top;
            if (crosses(p.v, q.v, first))
                groupVertices_.push_back(crossing(p, q, first));
            if (crosses(p.v, q.v, second))
                groupVertices_.push_back(crossing(p, q, second));
        }
        const int count = int(groupVertices_.size() - start);
        if (count < 3) {
            groupVertices_.resize(start);
            continue;
        }
        Box box{kNone, kNone, -kNone, -kNone};
        // From picture v to strip v: with a height of 1000 and a strip texture of 200 rows from
        // row 400, scale is 5 and shift 2, so v 0.5 (row 500) becomes 0.5, row 100 of 200.
        const double scale = double(height) / double(s.textureRows());
        const double shift = double(s.textureFirst) / double(s.textureRows());
        for (size_t i = start; i < groupVertices_.size(); ++i) {
            BatchVertex& corner = groupVertices_[i];
            box.add(Box{corner.x, corner.y, corner.x, corner.y});
            corner.v = float(double(corner.v) * scale - shift);
        }
        group_.push_back(Piece{k, int(start), count, box});
    }
}

void StripSplitter::addGroup(const Draw& draw) {
    // A piece drawn over what an earlier group left in a later strip would end up under it.
    int lastUsed = -1;
    for (size_t s = 0; s < buckets_.size(); ++s)
        if (buckets_[s].used)
            lastUsed = int(s);
    bool before = false;
    for (const Piece& piece : group_) {
        // Only later strips matter: earlier ones are drawn first anyway, and within one strip the
        // bucket keeps the order of arrival.
        for (int s = piece.strip + 1; s <= lastUsed && !before; ++s)
            before = buckets_[size_t(s)].used && buckets_[size_t(s)].box.overlaps(piece.box);
    }
    if (before)
        drawBuckets(draw);
    for (const Piece& piece : group_) {
        Bucket& bucket = buckets_[size_t(piece.strip)];
        const int base = int(bucket.vertices.size());
        bucket.vertices.insert(bucket.vertices.end(), groupVertices_.begin() + piece.firstVertex,
                               groupVertices_.begin() + piece.firstVertex + piece.vertexCount);
        // A fan from the first corner, valid because a clipped triangle is convex; five corners
        // give 0,1,2, then 0,2,3, then 0,3,4.
        for (int k = 1; k + 1 < piece.vertexCount; ++k)
            bucket.indices.insert(bucket.indices.end(), {base, base + k, base + k + 1});
        if (bucket.used)
            bucket.box.add(piece.box);
        else
            bucket.box = piece.box;
        bucket.used = true;
    }
    group_.clear();
    groupVertices_.clear();
}

void StripSplitter::drawBuckets(const Draw& draw) {
    for (size_t s = 0; s < buckets_.size(); ++s) {
        Bucket& bucket = buckets_[s];
        if (!bucket.used)
            continue;
        // The pointers hold only during this call: the vectors are emptied right after it, keeping
        // their memory for the next batch.
        draw(int(s), bucket.vertices.data(), int(bucket.vertices.size()), bucket.indices.data(),
             int(bucket.indices.size()));
        bucket.vertices.clear();
        bucket.indices.clear();
        bucket.used = false;
    }
}

}  // namespace engine
