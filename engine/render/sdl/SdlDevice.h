#pragma once

#include <SDL2/SDL.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/BatchRenderer.h"
#include "engine/render/BatchSink.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PictureStrips.h"
#include "engine/render/StripSplitter.h"
#include "engine/scene/Texture.h"

namespace engine {

class Node;
class SdlDevice;

// A texture living in an SDL_Renderer. Render targets hold premultiplied pixels (that is what
// blending onto a transparent target produces); pictures hold straight alpha. A picture of more
// than the device's strip bound is held as a stack of strip textures (PictureStrips), made as
// they are first filled; the rest of the engine sees one texture of the picture's size.
class SdlTexture : public Texture {
  public:
    // The one SDL texture, or null for a picture held in strips.
    SDL_Texture* handle() const { return handle_; }
    bool isTarget() const { return target_; }
    bool isPremultiplied() const { return target_; }
    bool isStripped() const { return layout_.isStripped(); }
    const PictureStrips& strips() const { return layout_; }
    // Strip textures made so far (0 for a texture of one piece).
    int madeStripCount() const;

  private:
    friend class SdlDevice;
    struct Strip {
        SDL_Texture* handle = nullptr;  // null until its rows are first filled
        int blend = -1;
    };
    SdlTexture(SdlDevice* device, SDL_Texture* handle, int w, int h, const std::string& name,
               bool target);
    ~SdlTexture() override;
    void dropHandles();

    SdlDevice* device_;
    SDL_Texture* handle_;
    bool target_;
    int blend_ = -1;  // the blend mode last set on the handle
    PictureStrips layout_;
    std::vector<Strip> strips_;  // empty unless stripped
};

// The drawing backend on one SDL_Renderer: SDL_RenderGeometry batches (one call for a run of
// quads that share a texture and blend mode), render targets, read-back.
class SdlDevice : public GraphicsDevice, public BatchSink {
  public:
    // Takes an existing renderer (not owned) of a window of the given pixel size.
    SdlDevice(SDL_Renderer* renderer, int windowWidth, int windowHeight);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    BatchRenderer& batchRenderer() { return batch_; }

    // Draws the running scene into the window (cleared to `clear` first); does not present.
    void drawScene(Node* scene, const Color4B& clear);

    // --- GraphicsDevice ---
    Texture* createTexture(const Image& image, const std::string& name) override;
    Texture* createEmptyTexture(int width, int height, const std::string& name) override;
    size_t emptyTextureBytes(int width, int height) const override;
    size_t fillBytes(const Texture* texture, int firstRow, int rowCount) const override;
    bool updateTexture(Texture* texture, const Image& image, int x, int y, int w, int h) override;
    Texture* createRenderTarget(int width, int height) override;
    Renderer* beginTarget(Texture* target) override;
    void endTarget() override;
    void clearTarget(const Color4B& color) override;
    bool readPixels(Texture* target, Image* out) override;
    bool readPixelRows(Texture* target, Image* out, int firstRow, int rowCount) override;
    Size getWindowSize() const override { return Size(float(windowWidth_), float(windowHeight_)); }
    // Through GL sync objects when the context has them (GL 3.2, ARB_sync, GL ES 3), else 0.
    uint64_t flushWithFence() override;
    bool pollFence(uint64_t fence) override;
    void deleteFence(uint64_t fence) override;

    // Whether flushWithFence gives fences.
    bool hasFences() const { return gl_.fenceSync != nullptr; }
    // Waits until the drawing sent so far is done (glFinish): for tests that count the frames of
    // a read that waits for its fence.
    void finishDrawing();
    // Fences made and not deleted.
    size_t fenceCount() const { return fences_.size(); }

    // Render targets kept for reuse (see keepSpareTarget).
    size_t spareTargetCount() const { return spareTargets_.size(); }
    // A picture of more bytes than this is held in strips of at most this many bytes each: one
    // frame's make-ahead budget of the texture cache, so that making one strip and filling it
    // costs about a frame's share (a 1080-pixel-wide picture: strips of 60 rows).
    static constexpr size_t kStripBytes = size_t(256) << 10;
    // Another bound (tests: many strips on small pictures, or none at all).
    void setStripBytes(size_t bytes) { stripBytes_ = bytes; }
    // Bytes of pictures' texture storage made, and of pixels sent into pictures, since the
    // device was made (tests and benchmarks).
    uint64_t madeBytes() const { return madeBytes_; }
    uint64_t sentBytes() const { return sentBytes_; }

    // --- BatchSink ---
    bool isPremultiplied(const Texture* texture) const override;
    void submit(const Texture* texture, BlendMode blend, const BatchVertex* vertices,
                int vertexCount, const int* indices, int indexCount) override;
    void setClip(bool enabled, int x, int y, int w, int h) override;

  private:
    friend class SdlTexture;
    struct Level {
        SdlTexture* target = nullptr;
        std::vector<Rect> clips;
    };
    // A render target let go of is kept (the last kMaxSpareTargets) for the next one of its
    // size: making one of the window's size costs more than clearing it. The purge of cached
    // data frees them.
    bool keepSpareTarget(SDL_Texture* handle, int width, int height);
    SDL_Texture* takeSpareTarget(int width, int height);
    void releaseSpareTargets();
    SDL_Texture* createPictureHandle(int width, int height);
    // Makes the strip's texture if it is not made yet; false when it cannot be.
    bool makeStrip(SdlTexture* texture, int index);
    // Sends rows of `image` (the picture's size) into `handle`, which holds picture rows from
    // handleFirstRow on.
    bool sendRows(SDL_Texture* handle, int handleFirstRow, const Image& image, int x, int y, int w,
                  int h);
    void setBlend(SDL_Texture* handle, int* current, SDL_BlendMode mode);
    SDL_BlendMode blendFor(BlendMode blend, bool premultiplied) const;
    void bindTarget(SdlTexture* target);
    // Whether this renderer's GL context is the current one (GL may be called directly).
    bool isGlCurrent() const;
    // Sends SDL's queued drawing to the driver and the driver's on its way (glFlush), not waiting.
    void sendDrawing();
    // Finds the GL sync entry points when the context has them.
    void findFences();
    // Direct read-back of the bound render target through GL: false when it cannot be used.
    bool beginDirectRead();
    bool readDirect(const SDL_Rect& strip, uint8_t* rows);

    SDL_Renderer* renderer_;
    int windowWidth_;
    int windowHeight_;
    BatchRenderer batch_{this};
    std::vector<Level> levels_;
    std::unordered_set<SdlTexture*> live_;
    struct SpareTarget {
        SDL_Texture* handle;
        int width;
        int height;
    };
    static constexpr size_t kMaxSpareTargets = 2;
    std::vector<SpareTarget> spareTargets_;
    size_t stripBytes_ = kStripBytes;
    uint64_t madeBytes_ = 0;
    uint64_t sentBytes_ = 0;
    StripSplitter splitter_;
    bool clipEmpty_ = false;
    bool customBlend_ = true;
    // The GL entry points of a direct read-back (null with any other renderer).
    struct GlEntries {
        using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
        using PixelStorei = void (*)(unsigned, int);
        using GetError = unsigned (*)();
        ReadPixels readPixels = nullptr;
        PixelStorei pixelStorei = nullptr;
        GetError getError = nullptr;
        bool desktop = false;
        // Sync objects (null without them).
        using FenceSync = void* (*)(unsigned, unsigned);
        using ClientWaitSync = unsigned (*)(void*, unsigned, uint64_t);
        using DeleteSync = void (*)(void*);
        using Flush = void (*)();
        FenceSync fenceSync = nullptr;
        ClientWaitSync clientWaitSync = nullptr;
        DeleteSync deleteSync = nullptr;
        Flush flush = nullptr;
        Flush finish = nullptr;
    };
    GlEntries gl_;
    std::unordered_map<uint64_t, void*> fences_;  // by the number handed out
    uint64_t lastFence_ = 0;
    SDL_BlendMode premultipliedBlend_;
    SDL_BlendMode premultipliedAdd_;
};

}  // namespace engine
