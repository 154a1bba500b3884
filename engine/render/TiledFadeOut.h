#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Fades a node's content out tile by tile, starting at one corner: on a NodeGrid target the
// tiles of a columns × rows grid fade out in a wave that runs from the corner to the opposite
// one; on any other node its opacity fades out evenly (an equal dissolve).
class TiledFadeOut : public ActionInterval {
  public:
    enum class Corner { TopRight, BottomLeft, TopLeft, BottomRight };

    static TiledFadeOut* create(float duration, int columns, int rows,
                                Corner from = Corner::TopRight);

    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The opacity of a tile at progress t: 1 until its turn comes, 0 once it has gone.
    static float tileOpacity(float t, int column, int row, int columns, int rows, Corner from);

  private:
    TiledFadeOut(float duration, int columns, int rows, Corner from)
        : ActionInterval(duration), columns_(columns), rows_(rows), from_(from) {}

    int columns_;
    int rows_;
    Corner from_;
    uint8_t startOpacity_ = 255;
};

}  // namespace engine
