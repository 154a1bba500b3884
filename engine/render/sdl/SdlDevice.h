#pragma once

#include <SDL2/SDL.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/BatchRenderer.h"
#include "engine/render/BatchSink.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/Texture.h"

namespace engine {

class Node;
class SdlDevice;

// A texture living in an SDL_Renderer. Render targets hold premultiplied pixels (that is what
// blending onto a transparent target produces); pictures hold straight alpha.
class SdlTexture : public Texture {
  public:
    SDL_Texture* handle() const { return handle_; }
    bool isTarget() const { return target_; }
    bool isPremultiplied() const { return target_; }

  private:
    friend class SdlDevice;
    SdlTexture(SdlDevice* device, SDL_Texture* handle, int w, int h, const std::string& name,
               bool target);
    ~SdlTexture() override;

    SdlDevice* device_;
    SDL_Texture* handle_;
    bool target_;
    int blend_ = -1;  // the blend mode last set on the handle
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
    bool hasSpareTexture(int width, int height) const override;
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
    // Big pictures' textures kept for reuse (see keepSparePicture), and their bytes.
    size_t sparePictureCount() const { return sparePictures_.size(); }
    size_t sparePictureBytes() const;
    // Frees the kept pictures' textures (also done when the device goes).
    void releaseSparePictures();
    // The smallest picture kept when let go, and the most bytes kept.
    static constexpr size_t kSparePictureLeastBytes = size_t(1) << 20;
    static constexpr size_t kSparePictureMostBytes = size_t(16) << 20;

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
    // A big picture's texture let go of is kept (the last kMaxSparePictures, within
    // kSparePictureMostBytes) for createEmptyTexture of its size: making one clears it, which
    // for a window-sized picture takes milliseconds. The cache fills every row of an empty
    // texture before it is used, so the old pixels never show. The purge keeps them (the
    // pictures made ahead right after it are what they are for); the device's end frees them.
    bool keepSparePicture(SDL_Texture* handle, int width, int height);
    SDL_Texture* takeSparePicture(int width, int height);
    SDL_Texture* createPictureHandle(int width, int height);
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
    static constexpr size_t kMaxSparePictures = 2;
    std::vector<SpareTarget> sparePictures_;
    // Takes a kept texture of the size out of `spares`, or null.
    static SDL_Texture* takeSpare(std::vector<SpareTarget>* spares, int width, int height);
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
