#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache::~TextureCache() {
    uninstall();
    prefetcher_.shutdown();
}

void TextureCache::install() {
    Director* director = Director::getInstance();
    director->setTextureProvider(this);
    director->addPurgeHook(kPurgeHookKey, [this] { removeUnusedTextures(); });
}

void TextureCache::uninstall() {
    Director* director = Director::getInstance();
    if (director->getTextureProvider() == this) {
        director->setTextureProvider(nullptr);
        director->removePurgeHook(kPurgeHookKey);
    }
}

Texture* TextureCache::getTexture(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto named = byPath_.find(name);
    if (named != byPath_.end())
        return named->second.get();
    const std::string path = AssetPaths::resolve(name);
    if (path.empty())
        return nullptr;  // the caller says that the picture is missing
    record(name);
    auto found = byPath_.find(path);
    if (found != byPath_.end())
        return found->second.get();
    return load(path, name);
}

Texture* TextureCache::load(const std::string& path, const std::string& name) {
    // Waiting for a worker counts as decoding too; the upload counts as itself.
    CostMeter::Scope cost(CostMeter::Kind::Decode);
    PicturePrefetcher::Picture decoded;
    if (prefetcher_.take(path, &decoded) == PicturePrefetcher::Taken::Decoded) {
        RefPtr<Image> image(Image::create());
        if (image->initWithPixels(decoded.width, decoded.height, std::move(decoded.pixels)))
            return upload(image.get(), path, name);
    }
    // Not read ahead, still queued, or the workers failed: read it here, saying what is wrong.
    std::vector<uint8_t> bytes;
    std::string why;
    if (!AssetPaths::readFile(path, &bytes, AssetLimits::kPictureBytes, &why)) {
        ENGINE_LOG_WARN("texture: cannot read \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    RefPtr<Image> image(Image::create());
    ++decodes_;
    if (!image->initWithPngBytes(bytes.data(), bytes.size())) {
        ENGINE_LOG_WARN("texture: \"%s\" is not a usable PNG picture", path.c_str());
        return nullptr;
    }
    return upload(image.get(), path, name);
}

Texture* TextureCache::upload(Image* image, const std::string& path, const std::string& name) {
    GraphicsDevice* device = GraphicsDevice::current();
    Texture* texture = device ? device->createTexture(*image, name)
                              : Texture::create(image->getWidth(), image->getHeight(), name);
    if (!texture)
        return nullptr;
    byPath_[path] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (texture)
        byPath_[name] = texture;
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = byPath_.begin(); it != byPath_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = byPath_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    if (removed > 0)
        ENGINE_LOG_DEBUG("texture cache: %zu unused textures dropped", removed);
    return removed;
}

void TextureCache::removeAllTextures() {
    byPath_.clear();
    prefetcher_.clear();
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    // Names are resolved here: the search paths belong to the frame loop.
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        if (name.empty() || byPath_.count(name))
            continue;
        std::string path = AssetPaths::resolve(name);
        if (!path.empty() && !byPath_.count(path))
            paths.push_back(std::move(path));
    }
    prefetcher_.add(paths);
}

void TextureCache::endPrefetch() {
    prefetcher_.clear();
}

void TextureCache::startRecording() {
    recording_ = true;
    recorded_.clear();
    recordedSet_.clear();
}

std::vector<std::string> TextureCache::stopRecording() {
    recording_ = false;
    recordedSet_.clear();
    std::vector<std::string> names;
    names.swap(recorded_);
    return names;
}

void TextureCache::record(const std::string& name) {
    if (recording_ && recordedSet_.insert(name).second)
        recorded_.push_back(name);
}

}  // namespace engine
