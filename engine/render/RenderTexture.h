#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Image;
class PixelReadBack;
class Renderer;

// An off-screen RGBA picture of a given size that node trees are drawn into, shown through an
// inner sprite (a child at the node's origin; its anchor point is the game's to set). The
// node's own content size may be set freely: it does not change what is drawn.
//
// Drawing into it: begin() (or beginWithClear), visitNode(node) for each tree, end(). A tree is
// drawn where it stands on screen: with its parent's world transform, colour and opacity.
class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    const char* getClassName() const override { return "RenderTexture"; }

    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    void begin();
    void beginWithClear(const Color4B& color);
    void end();
    // Fills the whole picture with a colour (straight alpha), outside begin/end too.
    void clear(const Color4B& color);
    // Draws `node` and its children into the picture where they stand on screen. Outside a
    // begin/end pair it does its own.
    void visitNode(Node* node);

    // A copy of the pixels: RGBA, rows top first (autoreleased), or null without a backend. The
    // copy of a read-back still going (see readBack) is completed now and handed over: the
    // caller has it to itself, and a later call reads again.
    Image* newImage();
    // The copy of the picture as it stands, read over the next frames (PixelReadBack): the one
    // already going when nothing was drawn since it started, else a new one. Drawing into the
    // picture first completes a read still going, so that it keeps what was there when asked.
    // Null without a backend.
    PixelReadBack* readBack();
    // Writes the picture as a PNG: read back over the next frames, then encoded and written on a
    // worker thread through a temporary file and a rename (a picture read for files alone is not
    // kept once the writer has its copy). `done(ok)` runs on the game thread in a later frame.
    // False when there is nothing to read.
    bool saveToFile(const std::string& path, std::function<void(bool)> done = {});

  protected:
    RenderTexture();
    ~RenderTexture() override;

  private:
    // The read since the last drawing, started if need be; it keeps its picture only once asked
    // through readBack.
    PixelReadBack* startReadBack();

    int width_ = 0;
    int height_ = 0;
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    Renderer* renderer_ = nullptr;    // while between begin and end
    RefPtr<PixelReadBack> readBack_;  // since the last drawing
};

}  // namespace engine
