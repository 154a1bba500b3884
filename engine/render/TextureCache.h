#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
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

    TextureCache() = default;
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

  private:
    Texture* load(const std::string& path, const std::string& name);

    std::unordered_map<std::string, RefPtr<Texture>> byPath_;
};

}  // namespace engine
