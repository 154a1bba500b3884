// Triangles drawn with a picture in strips, cut into each strip's pieces: the pieces cover the
// triangles exactly, carry the triangles' own colours and texture coordinates, meet without a gap
// at every strip's line and are drawn in an order that keeps what is over what.
#include "engine/render/StripSplitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using engine::BatchVertex;
using engine::PictureStrips;
using engine::StripSplitter;

// A picture of 40 rows in strips of 8: lines at v = 0.2, 0.4, 0.6, 0.8.
constexpr int kRows = 40;
const PictureStrips kStrips(8, kRows, 8 * 4 * 10);

struct Mesh {
    std::vector<BatchVertex> vertices;
    std::vector<int> indices;
};

// A quad as the batch renderer sends it: its centre, size, turn (degrees), the texture's corners
// (v0 at the quad's top edge, v1 at its bottom) and a colour at each corner.
void addQuad(Mesh* mesh, float cx, float cy, float w, float h, float degrees, float v0, float v1,
             uint8_t alphaTop = 255, uint8_t alphaBottom = 255) {
    const float c = std::cos(degrees * 3.14159265f / 180),
                s = std::sin(degrees * 3.14159265f / 180);
    const float corners[4][2] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float vs[4] = {v0, v0, v1, v1};
    const float us[4] = {0, 1, 1, 0};
    const int base = int(mesh->vertices.size());
    for (int i = 0; i < 4; ++i) {
        BatchVertex v;
        v.x = cx + corners[i][0] * c - corners[i][1] * s;
        v.y = cy + corners[i][0] * s + corners[i][1] * c;
        v.u = us[i];
        v.v = vs[i];
        v.a = i < 2 ? alphaTop : alphaBottom;
        v.r = uint8_t(40 + 50 * i);
        mesh->vertices.push_back(v);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

struct Call {
    int strip;
    std::vector<BatchVertex> vertices;
    std::vector<int> indices;
};

std::vector<Call> split(const Mesh& mesh) {
    std::vector<Call> calls;
    StripSplitter splitter;
    splitter.split(kStrips, mesh.vertices.data(), int(mesh.vertices.size()), mesh.indices.data(),
                   int(mesh.indices.size()),
                   [&](int strip, const BatchVertex* v, int vn, const int* i, int in) {
                       calls.push_back({strip, std::vector<BatchVertex>(v, v + vn),
                                        std::vector<int>(i, i + in)});
                   });
    return calls;
}

double area(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    return std::abs((double(b.x) - a.x) * (double(c.y) - a.y) -
                    (double(c.x) - a.x) * (double(b.y) - a.y)) /
           2;
}

// The picture's v of a piece's corner, from its v in the strip's texture.
double pictureV(int strip, float v) {
    const PictureStrips::Strip s = kStrips.strip(strip);
    return (double(v) * s.textureRows() + s.textureFirst) / kRows;
}

// The linear map from screen position to an attribute across one triangle.
struct Plane {
    double a, b, c;
    double at(double x, double y) const { return a * x + b * y + c; }
};

template <typename Get>
Plane planeOf(const BatchVertex& p, const BatchVertex& q, const BatchVertex& r, Get get) {
    const double det =
        (double(q.x) - p.x) * (double(r.y) - p.y) - (double(r.x) - p.x) * (double(q.y) - p.y);
    const double dq = get(q) - get(p), dr = get(r) - get(p);
    const double a = (dq * (double(r.y) - p.y) - dr * (double(q.y) - p.y)) / det;
    const double b = ((double(q.x) - p.x) * dr - (double(r.x) - p.x) * dq) / det;
    return Plane{a, b, get(p) - a * p.x - b * p.y};
}

TEST(StripSplitter, PiecesCoverTheTrianglesWithTheirOwnAttributesAndMeetAtEveryLine) {
    const struct {
        const char* what;
        float cx, cy, w, h, degrees, v0, v1;
        uint8_t alphaTop, alphaBottom;
    } cases[] = {
        {"the whole picture, upright", 50, 50, 30, 60, 0, 0, 1, 255, 255},
        {"turned and upside down", 50, 50, 33, 61, 31, 1, 0, 255, 255},
        {"part of the picture, corners on lines", 40, 60, 20, 25, -75, 0.2f, 0.6f, 255, 255},
        {"part of one strip", 10, 10, 5, 5, 12, 0.41f, 0.47f, 255, 255},
        {"a fading quad", 70, 30, 17, 44, 200, 0.05f, 0.93f, 255, 0},
        {"one row of texels stretched", 30, 30, 20, 10, 10, 0.5f, 0.5f, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        addQuad(&mesh, c.cx, c.cy, c.w, c.h, c.degrees, c.v0, c.v1, c.alphaTop, c.alphaBottom);
        const std::vector<BatchVertex>& q = mesh.vertices;
        const double whole = area(q[0], q[1], q[2]) + area(q[0], q[2], q[3]);
        // u, v and alpha are linear over the whole quad (the two triangles share one plane).
        const Plane u = planeOf(q[0], q[1], q[2], [](const BatchVertex& p) { return double(p.u); });
        const Plane v = planeOf(q[0], q[1], q[2], [](const BatchVertex& p) { return double(p.v); });
        const Plane a = planeOf(q[0], q[1], q[2], [](const BatchVertex& p) { return double(p.a); });
        const std::vector<Call> calls = split(mesh);
        double covered = 0;
        std::set<int> strips;
        // Corners on each line, as each of the two strips beside it sees them.
        std::map<std::pair<int, int>, std::multiset<std::pair<float, float>>> onLine;
        for (const Call& call : calls) {
            EXPECT_TRUE(strips.insert(call.strip).second) << "one call a strip";
            const PictureStrips::Strip s = kStrips.strip(call.strip);
            for (size_t i = 0; i + 2 < call.indices.size(); i += 3)
                covered += area(call.vertices[size_t(call.indices[i])],
                                call.vertices[size_t(call.indices[i + 1])],
                                call.vertices[size_t(call.indices[i + 2])]);
            for (const BatchVertex& p : call.vertices) {
                const double pv = pictureV(call.strip, p.v);
                EXPECT_NEAR(p.u, u.at(p.x, p.y), 1e-4);
                EXPECT_NEAR(pv, v.at(p.x, p.y), 1e-4);
                EXPECT_NEAR(p.a, a.at(p.x, p.y), 0.51);
                // Within the strip's own rows.
                EXPECT_GE(pv, double(s.first) / kRows - 1e-6) << call.strip;
                EXPECT_LE(pv, double(s.end) / kRows + 1e-6) << call.strip;
                for (int line : {s.first, s.end})
                    if (std::abs(pv - double(line) / kRows) < 1e-6)
                        onLine[{line, call.strip}].insert({p.x, p.y});
            }
        }
        EXPECT_NEAR(covered, whole, whole * 1e-5) << "no piece missed or drawn twice";
        for (int k = 0; k + 1 < kStrips.count(); ++k) {
            const int line = kStrips.strip(k).end;
            const float lineV = float(line) / float(kRows);
            if (!(std::min(c.v0, c.v1) < lineV && lineV < std::max(c.v0, c.v1)))
                continue;  // the line does not cross the quad
            const auto& above = onLine[{line, k}];
            const auto& below = onLine[{line, k + 1}];
            EXPECT_FALSE(above.empty()) << line;
            EXPECT_EQ(above, below)
                << "the corners on the line at row " << line << " are the very same on both sides";
        }
        if (c.v0 == c.v1) {
            EXPECT_EQ(calls.size(), 1u) << "drawn by one strip";
        }
    }
}

TEST(StripSplitter, WhatIsDrawnOverWhatStaysAsWithOneTexture) {
    // Quad A spans strips 0 and 1 (v 0.1 .. 0.3); B is drawn after it.
    const struct {
        const char* what;
        float bx, by, bv0, bv1;               // B's centre and texture rows
        std::vector<std::vector<int>> calls;  // the strips of each call, grouped by flush
    } cases[] = {
        {"apart: one call a strip", 200, 200, 0.1f, 0.3f, {{0, 1}}},
        {"over A in the same strips: A's pieces first in each",
         52,
         52,
         0.1f,
         0.3f,
         {{0}, {1}, {0}, {1}}},
        {"over A in a later strip only", 52, 52, 0.25f, 0.35f, {{0}, {1}}},
        {"over A in an earlier strip only", 52, 52, 0.05f, 0.15f, {{0}, {1}, {0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        addQuad(&mesh, 50, 50, 20, 20, 0, 0.1f, 0.3f);
        addQuad(&mesh, c.bx, c.by, 20, 20, 0, c.bv0, c.bv1);
        const std::vector<Call> calls = split(mesh);
        std::vector<int> got;
        for (const Call& call : calls)
            got.push_back(call.strip);
        std::vector<int> want;
        for (const auto& group : c.calls)
            want.insert(want.end(), group.begin(), group.end());
        EXPECT_EQ(got, want);
    }
}

}  // namespace
