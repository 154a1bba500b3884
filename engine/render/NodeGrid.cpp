/*
 * Draws the node's content into a window-sized texture and then copies that texture to the screen
 * as tiles with separate opacities. setGrid() decides which path visit() takes and sizes the
 * opacity table, so it must come before setTileOpacity(), which ignores tiles outside the grid.
 * The texture is kept between frames until the window size changes or the grid is turned off.
 */
#include "engine/render/NodeGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GraphicsDevice.h"
#include "engine/scene/Renderer.h"

namespace engine {

NodeGrid* NodeGrid::create() {
    auto* n = new NodeGrid();
    n->init();
    n->autorelease();
    return n;
}

void NodeGrid::setGrid(int columns, int rows) {
    columns_ = std::max(0, columns);
    rows_ = std::max(0, rows);
    // Each call sets the tiles back to fully shown, even when the grid size is unchanged. The
    // table is stored row by row: in a grid of 4 columns, column 1 of row 2 is entry 9.
    opacities_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 1.0f);
    if (!isGridActive())
        target_ = nullptr;
}

void NodeGrid::setTileOpacity(int column, int row, float opacity) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    opacities_[static_cast<size_t>(row * columns_ + column)] = std::clamp(opacity, 0.0f, 1.0f);
}

float NodeGrid::getTileOpacity(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return 1.0f;
    return opacities_[static_cast<size_t>(row * columns_ + column)];
}

void NodeGrid::visit(Renderer& renderer, const AffineTransform& parentTransform,
                     uint8_t parentOpacity, const Color3B& parentColor) {
    if (!isVisible())
        return;
    if (!isGridActive()) {
        Node::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) {
        float sum = 0;
        for (float s : opacities_)
            sum += s;
        // An active grid has at least one tile, so the divisor is not 0. Tiles of 1, 1, 0 and 0
        // give 0.5, which turns a parent opacity of 200 into 100.
        const float mean = sum / float(opacities_.size());
        Node::visit(renderer, parentTransform, uint8_t(float(parentOpacity) * mean), parentColor);
        return;
    }
    const Size win = device->getWindowSize();
    const int w = int(win.width), h = int(win.height);
    if (!target_ || target_->getPixelsWide() != w || target_->getPixelsHigh() != h)
        target_ = device->createRenderTarget(w, h);
    if (!target_)
        return;
    Renderer* offscreen = device->beginTarget(target_.get());
    device->clearTarget(Color4B(0, 0, 0, 0));
    // The parent's transform, opacity and colour are applied here, so the tiles below are placed
    // in plain window units and coloured white. The drawing must stay between beginTarget() and
    // endTarget().
    Node::visit(*offscreen, parentTransform, parentOpacity, parentColor);
    device->endTarget();

    const float tw = win.width / float(columns_), th = win.height / float(rows_);
    TexturedQuad quad;
    quad.texture = target_.get();
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const float a = opacities_[static_cast<size_t>(row * columns_ + col)];
            if (a <= 0)
                continue;
            const float x0 = float(col) * tw, y0 = float(row) * th;
            const float x1 = x0 + tw, y1 = y0 + th;
            const float u0 = x0 / win.width, u1 = x1 / win.width;
            // Rows count from the bottom while v runs down: in a window 600 high with 3 rows, row
            // 0 covers y from 0 to 200 and v from 1 to 2/3.
            const float vTop = 1.0f - y1 / win.height, vBottom = 1.0f - y0 / win.height;
            quad.color = Color4B(255, 255, 255, uint8_t(std::lround(255.0f * a)));
            quad.corners[0] = Vec2(x0, y0);
            quad.corners[1] = Vec2(x1, y0);
            quad.corners[2] = Vec2(x1, y1);
            quad.corners[3] = Vec2(x0, y1);
            quad.uv[0] = Vec2(u0, vBottom);
            quad.uv[1] = Vec2(u1, vBottom);
            quad.uv[2] = Vec2(u1, vTop);
            quad.uv[3] = Vec2(u0, vTop);
            renderer.drawQuad(quad);
        }
    }
}

}  // namespace engine
