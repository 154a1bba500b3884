#pragma once

#include <functional>
#include <vector>

#include "engine/render/BatchSink.h"
#include "engine/render/PictureStrips.h"

namespace engine {

// Cuts triangles drawn with a picture held in strips (PictureStrips) into the pieces each strip
// draws: every triangle is clipped against each strip's band of v (the texture coordinate down
// the picture), position, colour and texture coordinates interpolated linearly, and the pieces'
// v is mapped into their strip's texture. A point where a triangle's edge crosses a band's line
// is computed from the edge's two ends in one fixed order, so the two triangles on either side
// of an edge and the two strips on either side of a line meet in the very same points: no pixel
// is drawn twice or missed. Pieces are drawn strip by strip, in the order of the strips; a
// triangle group (consecutive triangles sharing a corner, such as a quad's two) that overlaps on
// the screen what an earlier group drew in a later strip has everything before it drawn first,
// so what is drawn over what stays as with one texture. Triangles of one group must not overlap.
class StripSplitter {
  public:
    // Draws one strip's pieces: vertices with v in that strip's texture, and triangle indices.
    using Draw = std::function<void(int strip, const BatchVertex* vertices, int vertexCount,
                                    const int* indices, int indexCount)>;

    void split(const PictureStrips& strips, const BatchVertex* vertices, int vertexCount,
               const int* indices, int indexCount, const Draw& draw);

  private:
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
        void add(const Box& o);
    };
    struct Bucket {
        std::vector<BatchVertex> vertices;
        std::vector<int> indices;
        bool used = false;
        Box box{};
    };
    struct Piece {
        int strip;
        int firstVertex;
        int vertexCount;
        Box box;
    };

    void cutTriangle(const PictureStrips& strips, const BatchVertex& a, const BatchVertex& b,
                     const BatchVertex& c);
    void addGroup(const Draw& draw);
    void drawBuckets(const Draw& draw);

    std::vector<Bucket> buckets_;
    std::vector<Piece> group_;                // the pieces of the group being cut
    std::vector<BatchVertex> groupVertices_;  // their polygons' corners, in order
};

}  // namespace engine
