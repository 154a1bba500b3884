#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/PicturePrefetcher.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

class Image;

// Pictures by name, loaded once: the name is resolved through the asset search paths and the
// texture is kept under the resolved path, so two names of one file share one texture. Decodes
// PNG files; makes device textures when a graphics device is installed, size-only textures
// otherwise. Installed on the frame driver as its texture provider; its purge (a purge hook of
// the frame driver) drops every texture that nothing but the cache holds.
class TextureCache : public TextureProvider {
  public:
    static constexpr const char* kPurgeHookKey = "engine.textureCache";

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
    // Drops textures that no node or other holder uses; returns how many were dropped.
    size_t removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return byPath_.size(); }

    void prefetch(const std::vector<std::string>& names) override;
    void endPrefetch() override;
    void startRecording() override;
    std::vector<std::string> stopRecording() override;

    // Blocks until the decode-ahead has nothing queued or in flight (tests and benchmarks).
    void waitForPrefetch() { prefetcher_.waitIdle(); }
    // Decoded pictures waiting to be asked for.
    size_t prefetchedCount() const { return prefetcher_.readyCount(); }
    // PNG files decoded so far on the calling thread, and by the decode-ahead's workers.
    uint64_t decodeCount() const { return decodes_; }
    uint64_t prefetchDecodeCount() const { return prefetcher_.decodeCount(); }

  private:
    Texture* load(const std::string& path, const std::string& name);
    Texture* upload(Image* image, const std::string& path, const std::string& name);
    void record(const std::string& name);

    std::unordered_map<std::string, RefPtr<Texture>> byPath_;
    PicturePrefetcher prefetcher_;
    uint64_t decodes_ = 0;
    bool recording_ = false;
    std::vector<std::string> recorded_;
    std::unordered_set<std::string> recordedSet_;
};

}  // namespace engine
