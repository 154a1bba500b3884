#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A node whose content (itself and its children) can be drawn through a grid of tiles covering
// the window: while the grid is on, the content is first drawn off screen and then shown tile by
// tile, each tile whole and at its own opacity (1 = as it is, 0 = gone). The tiles keep their
// size, so no gap opens between them where the screen below would show as hard outlines. Without
// a drawing backend the content is drawn directly, its opacity scaled by the mean tile opacity.
class NodeGrid : public Node {
  public:
    static NodeGrid* create();
    const char* getClassName() const override { return "NodeGrid"; }

    // Turns the grid on with `columns` × `rows` whole tiles, or off (columns or rows 0).
    void setGrid(int columns, int rows);
    bool isGridActive() const { return columns_ > 0 && rows_ > 0; }
    int getGridColumns() const { return columns_; }
    int getGridRows() const { return rows_; }
    // Tile (column from the left, row from the bottom) opacity, 0..1.
    void setTileOpacity(int column, int row, float opacity);
    float getTileOpacity(int column, int row) const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  protected:
    NodeGrid() = default;

  private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> opacities_;
    RefPtr<Texture> target_;
};

}  // namespace engine
