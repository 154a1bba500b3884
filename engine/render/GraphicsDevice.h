#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Size.h"

namespace engine {

class Image;
class Renderer;
class Texture;

// The drawing backend as the engine's media nodes see it: makes textures, draws into the window
// or into render targets, reads pixels back. Installed once by the platform layer (SDL); null in
// pure logic tests, where media nodes keep their sizes and draw nothing.
class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;

    static GraphicsDevice* current();
    static void setCurrent(GraphicsDevice* device);

    // An autoreleased texture holding a copy of the image's pixels (straight alpha), or null.
    virtual Texture* createTexture(const Image& image, const std::string& name) = 0;
    // An autoreleased texture of a picture of w × h pixels whose pixels are left for
    // updateTexture to fill (what it shows before is undefined), or null when the backend cannot;
    // the caller then makes the whole texture at once with createTexture.
    virtual Texture* createEmptyTexture(int width, int height, const std::string& name) {
        (void)width, (void)height, (void)name;
        return nullptr;
    }
    // Bytes of work createEmptyTexture(w, h) does at once: making a texture clears its pixels,
    // so the picture's bytes, or fewer on a device that makes a big picture's storage only as
    // updateTexture first fills its rows.
    virtual size_t emptyTextureBytes(int width, int height) const {
        return size_t(width) * size_t(height) * 4;
    }
    // Bytes of work updateTexture of whole rows firstRow .. firstRow + rowCount − 1 of `texture`
    // costs: the rows' bytes, and the storage made first on a device that makes it as filled.
    virtual size_t fillBytes(const Texture* texture, int firstRow, int rowCount) const;
    // Replaces the pixels of `texture` (made by createTexture from a picture of the image's size)
    // inside the rectangle at column x, row y (rows counted from the top), w × h pixels, with the
    // same rectangle of `image`. Only that rectangle is sent to the backend. False when the
    // texture is not such a picture, the rectangle leaves it, or the backend cannot; the caller
    // then makes a new texture instead.
    virtual bool updateTexture(Texture* texture, const Image& image, int x, int y, int w, int h) {
        (void)texture, (void)image, (void)x, (void)y, (void)w, (void)h;
        return false;
    }
    // An autoreleased render target of w × h RGBA pixels, cleared to transparent, or null.
    virtual Texture* createRenderTarget(int width, int height) = 0;

    // Starts drawing into `target` (null = the window) and returns the renderer to draw with,
    // in that target's pixels with the origin at its bottom-left corner. Targets nest: endTarget
    // goes back to the one before.
    virtual Renderer* beginTarget(Texture* target) = 0;
    virtual void endTarget() = 0;
    // Fills the current target with one colour (straight alpha).
    virtual void clearTarget(const Color4B& color) = 0;
    // Copies the pixels of `target` (null = the window) into `out`: RGBA, straight alpha, rows
    // top first. False when the backend cannot.
    virtual bool readPixels(Texture* target, Image* out) = 0;
    // Copies rows firstRow .. firstRow + rowCount − 1 (top first) of `target` into the same rows
    // of `out`, which already has the target's size; the other rows are left as they are. False
    // when the backend cannot read part of a target (the caller then reads it whole).
    virtual bool readPixelRows(Texture* target, Image* out, int firstRow, int rowCount) {
        (void)target, (void)out, (void)firstRow, (void)rowCount;
        return false;
    }

    // Sends the drawing queued so far on its way without waiting for it to be done, and returns
    // a fence at its end that pollFence answers for without waiting; 0 when the backend has no
    // fences (reading pixels then waits for the drawing, if it is not done yet).
    virtual uint64_t flushWithFence() { return 0; }
    // Whether the drawing before `fence` is done. True for 0, for a fence deleted or unknown and
    // when the backend cannot tell (a read then waits, as without fences).
    virtual bool pollFence(uint64_t fence) {
        (void)fence;
        return true;
    }
    virtual void deleteFence(uint64_t fence) { (void)fence; }

    // The window's size in pixels.
    virtual Size getWindowSize() const = 0;
};

}  // namespace engine
