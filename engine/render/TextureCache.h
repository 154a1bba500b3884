#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePrefetcher.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

// Pictures by name, loaded once: the name is resolved through the asset search paths and the
// texture is kept under the resolved path, so two names of one file share one texture. Decodes
// PNG files; makes device textures when a graphics device is installed, size-only textures
// otherwise. Installed on the frame driver as its texture provider; its purge (a purge hook of
// the frame driver) drops every texture that nothing but the cache holds: they leave the cache at
// once and are let go of over the next frames (PacedRelease).
// Pictures decoded ahead are made into textures ahead too, a little each frame (a frame hook
// that is registered only while there is such work): at most kAheadBytesPerFrame of pixels a
// frame, a big picture in runs of whole rows over several frames. A texture becomes the
// cache's only when it is complete; a picture asked for before that is completed at once.
class TextureCache : public TextureProvider {
  public:
    static constexpr const char* kPurgeHookKey = "engine.textureCache";
    static constexpr const char* kFrameHookKey = "engine.textureCache.ahead";
    // Bytes of work a frame spends making textures ahead. A texture of B bytes of pixels costs B
    // to make (the device clears it) and B to fill. Sending 256 KiB into a texture takes about
    // 0.12 ms on the software GL of the test machines when they are quiet and up to 0.2 ms when
    // they are loaded (1 MiB took up to 1.9 ms then; see TextureUploadBench), so a frame's share
    // stays well under a millisecond. A picture bigger than that has its empty texture made in a
    // frame of its own (on a device that makes a big picture's storage as it is filled, that
    // costs nothing) and is filled over the next frames, as many rows a frame as the device says
    // fit the budget (GraphicsDevice::fillBytes).
    static constexpr size_t kAheadBytesPerFrame = size_t(256) << 10;

    // `prefetchThreads`: the decode-ahead's workers (0: prefetch() only queues, and every
    // picture is decoded when it is asked for).
    explicit TextureCache(int prefetchThreads = PicturePrefetcher::kThreads)
        : prefetcher_(prefetchThreads) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() override;

    // Installs this cache as the frame driver's texture provider and registers its purge hook.
    void install();
    // Undoes install() (if this cache is the installed one).
    void uninstall();

    Texture* getTexture(const std::string& name) override;
    // Adds a texture made elsewhere under a name (generated pictures).
    void addTexture(const std::string& name, Texture* texture);
    // Drops textures that no node or other holder uses (freed over the next frames); returns how
    // many were dropped.
    size_t removeUnusedTextures();
    // Drops every texture, and frees at once whatever waits to be let go of.
    void removeAllTextures();
    size_t size() const { return byPath_.size(); }

    void prefetch(const std::vector<std::string>& names) override;
    void endPrefetch() override;
    void startRecording() override;
    std::vector<std::string> stopRecording() override;

    // One frame's making ahead, spending at most about `budget` bytes (see kAheadBytesPerFrame;
    // making an empty texture may overrun it): textures of the pictures decoded ahead, in the
    // order they were given. Returns the bytes spent. The installed cache's frame hook calls it.
    size_t makeAhead(size_t budget = kAheadBytesPerFrame);
    // Whether makeAhead() may still have work: a texture half made, or pictures given to the
    // decode-ahead and not taken.
    bool hasAheadWork() const;

    // Blocks until the decode-ahead has nothing queued or in flight (tests and benchmarks).
    void waitForPrefetch() { prefetcher_.waitIdle(); }
    // The same, for at most `most`; whether it has nothing left to decode (benchmarks).
    bool waitForPrefetchFor(std::chrono::nanoseconds most) { return prefetcher_.waitIdleFor(most); }
    // Decoded pictures waiting to be asked for.
    size_t prefetchedCount() const { return prefetcher_.readyCount(); }
    // PNG files decoded so far on the calling thread, and by the decode-ahead's workers.
    uint64_t decodeCount() const { return decodes_; }
    uint64_t prefetchDecodeCount() const { return prefetcher_.decodeCount(); }
    // Textures of pictures made when asked for (whole, or the rest of one half made), and
    // textures made ahead and complete.
    uint64_t uploadCount() const { return uploads_; }
    uint64_t madeAheadCount() const { return madeAhead_; }

  private:
    // A texture being made ahead: its picture and the rows sent so far.
    struct Making {
        std::string path;
        RefPtr<Image> image;
        RefPtr<Texture> texture;
        int rows = 0;
    };

    void watchAhead();
    void onFrame();
    bool takeAhead();
    bool beginMaking(size_t budget, size_t* spent);
    size_t fillMaking(size_t budget);
    void completeMaking(Texture* texture);
    void letGoOf(Image* image);
    Texture* finishMaking();
    const std::string& aheadName(const std::string& path) const;
    Texture* load(const std::string& path, const std::string& name);
    Texture* upload(Image* image, const std::string& path, const std::string& name);
    void record(const std::string& name);

    std::unordered_map<std::string, RefPtr<Texture>> byPath_;
    PicturePrefetcher prefetcher_;
    std::unordered_map<std::string, std::string> aheadNames_;  // path → first name given
    Making making_;
    bool watching_ = false;
    uint64_t decodes_ = 0;
    uint64_t uploads_ = 0;
    uint64_t madeAhead_ = 0;
    bool recording_ = false;
    std::vector<std::string> recorded_;
    std::unordered_set<std::string> recordedSet_;
};

}  // namespace engine
