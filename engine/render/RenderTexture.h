#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Image;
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

    // A copy of the pixels: RGBA, rows top first (autoreleased), or null without a backend.
    Image* newImage();
    // Writes the picture as a PNG (read back now; encoded and written on a worker thread through
    // a temporary file and a rename). `done(ok)` runs on the game thread in a later frame.
    // False when there is nothing to read.
    bool saveToFile(const std::string& path, std::function<void(bool)> done = {});

  protected:
    RenderTexture() = default;

  private:
    int width_ = 0;
    int height_ = 0;
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    Renderer* renderer_ = nullptr;  // while between begin and end
};

}  // namespace engine
