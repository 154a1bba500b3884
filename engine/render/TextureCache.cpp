/*
 * Hands out textures by name, keeping one per resolved path in byPath_, and makes prefetched ones
 * ahead of need. getTexture looks in the map, then load takes the picture being made, a picture
 * decoded by a worker, or the file itself, in that order. Prefetched pictures pass one at a time
 * through making_: a frame hook calls makeAhead, which uploads them in strips of rows within a
 * byte budget. The hook is there only while such work is left and this cache is the director's
 * texture provider. Unused textures and big pixel buffers are released over several frames.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"
#include "engine/frame/PacedRelease.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

namespace engine {

// The hooks capture this, so they are taken off before anything else is torn down.
TextureCache::~TextureCache() {
    uninstall();
    PacedRelease::finishAll();
    prefetcher_.shutdown();
}

void TextureCache::install() {
    Director* director = Director::getInstance();
    director->setTextureProvider(this);
    director->addPurgeHook(kPurgeHookKey, [this] { removeUnusedTextures(); });
    // A cache installed before this one leaves its making ahead here too.
    director->removeFrameHook(kFrameHookKey);
    // Cleared because the hook was just removed; watchAhead returns early while the flag is set
    // and would not add it again.
    watching_ = false;
    watchAhead();
}

void TextureCache::uninstall() {
    Director* director = Director::getInstance();
    // The hook keys are shared between caches, so one that has been replaced as provider must
    // leave them alone: they now belong to its successor.
    if (director->getTextureProvider() == this) {
        director->setTextureProvider(nullptr);
        director->removePurgeHook(kPurgeHookKey);
        director->removeFrameHook(kFrameHookKey);
    }
    watching_ = false;
}

// Safe to call at any time: it adds the hook at most once. Work queued before install waits, and
// install calls this again.
void TextureCache::watchAhead() {
    Director* director = Director::getInstance();
    if (watching_ || director->getTextureProvider() != this || !hasAheadWork())
        return;
    watching_ = true;
    director->addFrameHook(kFrameHookKey, [this](float) { onFrame(); });
}

void TextureCache::onFrame() {
    makeAhead();
    // Once nothing is left the hook takes itself off; the next prefetch puts it back through
    // watchAhead.
    if (!hasAheadWork()) {
        Director::getInstance()->removeFrameHook(kFrameHookKey);
        watching_ = false;
    }
}

bool TextureCache::hasAheadWork() const {
    // The picture in making_ has already been taken out of the prefetcher, so it is asked about
    // separately.
    return making_.image || prefetcher_.pendingCount() > 0;
}

// The name first given to prefetch for this path, or the path itself. The result refers to the
// map's entry or to the argument, so it must not be used once either is gone.
const std::string& TextureCache::aheadName(const std::string& path) const {
    auto found = aheadNames_.find(path);
    return found == aheadNames_.end() ? path : found->second;
}

// Works on one picture after another until the budget is used up, and returns the bytes counted.
// The first step of a call is taken even when it alone exceeds the budget, as otherwise a picture
// with very long rows would never get done.
size_t TextureCache::makeAhead(size_t budget) {
    size_t spent = 0;
    while (spent < budget) {
        if (!making_.image && !takeAhead())
            break;
        if (!making_.texture) {
            if (!beginMaking(budget, &spent))
                break;  // its empty texture waits for a frame of its own
            continue;
        }
        GraphicsDevice* device = GraphicsDevice::current();
        if (spent > 0 && device &&
            device->fillBytes(making_.texture.get(), making_.rows, 1) > budget - spent)
            break;  // even its next row would overrun what is left of the frame's budget
        spent += fillMaking(budget - spent);
    }
    return spent;
}

bool TextureCache::takeAhead() {
    std::string path;
    PicturePrefetcher::Picture decoded;
    while (prefetcher_.takeDecoded(&path, &decoded)) {
        if (byPath_.count(path))
            continue;  // made meanwhile under another name
        RefPtr<Image> image = Image::createHeld();
        if (!image->initWithPixels(decoded.width, decoded.height, std::move(decoded.pixels)))
            continue;
        making_.path = path;
        making_.image = image;
        return true;
    }
    return false;
}

bool TextureCache::beginMaking(size_t budget, size_t* spent) {
    const Image& image = *making_.image;
    const std::string& name = aheadName(making_.path);
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) {
        completeMaking(Texture::create(image.getWidth(), image.getHeight(), name));
        return true;
    }
    const size_t bytes = image.getDataSize();
    // A picture made whole counts twice its bytes. With a budget of 1048576, one of 262144 bytes
    // counts 524288 and fits a fresh frame; after 600000 spent it does not, and goes on to the
    // empty texture and strips.
    if (*spent + 2 * bytes <= budget) {
        *spent += 2 * bytes;
        completeMaking(device->createTexture(image, name));
        return true;
    }
    const size_t empty = device->emptyTextureBytes(image.getWidth(), image.getHeight());
    // False leaves making_ without a texture, so the next frame starts here again. With nothing
    // spent yet it goes ahead whatever the size.
    if (*spent > 0 && *spent + empty > budget)
        return false;
    *spent += empty;
    making_.texture = device->createEmptyTexture(image.getWidth(), image.getHeight(), name);
    if (!making_.texture) {
        // A device that fills textures only whole.
        *spent += 2 * bytes - empty;
        completeMaking(device->createTexture(image, name));
    }
    return true;
}

size_t TextureCache::fillMaking(size_t budget) {
    const Image& image = *making_.image;
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) {
        completeMaking(
            Texture::create(image.getWidth(), image.getHeight(), aheadName(making_.path)));
        return 0;
    }
    // As many rows as the device says fit the budget, one at least.
    const Texture* texture = making_.texture.get();
    int rows = 1;
    int more = image.getHeight() - making_.rows;
    // Halving search: rows fits (or is the 1 always allowed) and more is the most that still
    // might. mid is rounded up so that the range shrinks each time. With 10 rows left and 6
    // fitting, it tries 6, 8 and 7 and ends at 6. This relies on fillBytes not falling as rows are
    // added.
    while (rows < more) {
        const int mid = rows + (more - rows + 1) / 2;
        if (device->fillBytes(texture, making_.rows, mid) <= budget)
            rows = mid;
        else
            more = mid - 1;
    }
    const size_t cost = device->fillBytes(texture, making_.rows, rows);
    if (!device->updateTexture(making_.texture.get(), image, 0, making_.rows, image.getWidth(),
                               rows)) {
        // The device refused the strip: the whole picture at once, then.
        completeMaking(device->createTexture(image, aheadName(making_.path)));
        return image.getDataSize();
    }
    making_.rows += rows;
    if (making_.rows == image.getHeight())
        completeMaking(making_.texture.get());
    return cost;
}

// A null texture only drops the picture, and a later getTexture loads it afresh. making_ is
// cleared last: the path and image are read from it, and texture may be the one it holds, which
// byPath_ must own first.
void TextureCache::completeMaking(Texture* texture) {
    if (texture) {
        byPath_[making_.path] = texture;
        ++madeAhead_;
    }
    aheadNames_.erase(making_.path);
    letGoOf(making_.image.get());
    making_ = Making{};
}

void TextureCache::letGoOf(Image* image) {
    // A big picture's pixels freed at once cost a millisecond (its pages handed back in one go),
    // so they go over the next frames like a purge's textures.
    if (image && image->getDataSize() > kAheadBytesPerFrame)
        PacedRelease::addPages(image, image->getData(), image->getDataSize());
}

Texture* TextureCache::finishMaking() {
    // Asked for before it was complete: the rest now.
    ++uploads_;
    // Copied out before making_ and the name entry are cleared, since both would take the values
    // with them.
    RefPtr<Image> image = making_.image;
    RefPtr<Texture> texture = making_.texture;
    const std::string path = making_.path;
    const std::string name = aheadName(path);
    const int rows = making_.rows;
    making_ = Making{};
    aheadNames_.erase(path);
    GraphicsDevice* device = GraphicsDevice::current();
    // Only the missing rows are sent: with 200 of 512 filled, 312 go in from row 200. The whole
    // picture is made anew when no texture was begun or the device refuses the rows.
    if (!device)
        texture = Texture::create(image->getWidth(), image->getHeight(), name);
    else if (!texture || (rows < image->getHeight() &&
                          !device->updateTexture(texture.get(), *image, 0, rows, image->getWidth(),
                                                 image->getHeight() - rows)))
        texture = device->createTexture(*image, name);
    letGoOf(image.get());
    if (!texture)
        return nullptr;
    // The map's reference keeps the texture alive after the local one ends, so the plain pointer
    // can be returned.
    byPath_[path] = texture;
    return texture.get();
}

Texture* TextureCache::getTexture(const std::string& name) {
    if (name.empty())
        return nullptr;
    // The name itself is tried as a key first, which finds textures put in by addTexture and
    // spares resolving a name that is already a path.
    auto named = byPath_.find(name);
    if (named != byPath_.end())
        return named->second.get();
    const std::string path = AssetPaths::resolve(name);
    if (path.empty())
        return nullptr;  // the caller says that the picture is missing
    // Noted before the second lookup, so a recording also holds names whose texture was already
    // cached under its path.
    record(name);
    auto found = byPath_.find(path);
    if (found != byPath_.end())
        return found->second.get();
    return load(path, name);
}

// Called when byPath_ has no entry for the path. A picture partly uploaded is completed rather
// than decoded again.
Texture* TextureCache::load(const std::string& path, const std::string& name) {
    if (making_.image && making_.path == path)
        return finishMaking();
    aheadNames_.erase(path);
    // Waiting for a worker counts as decoding too; the upload counts as itself.
    CostMeter::Scope cost(CostMeter::Kind::Decode);
    PicturePrefetcher::Picture decoded;
    // Pixels that initWithPixels does not accept fall through to reading the file below.
    if (prefetcher_.take(path, &decoded) == PicturePrefetcher::Taken::Decoded) {
        RefPtr<Image> image = Image::createHeld();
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
    RefPtr<Image> image = Image::createHeld();
    // Counts the decodes done here on the calling thread, failed ones included; pictures decoded
    // by workers are not in it.
    ++decodes_;
    if (!image->initWithPngBytes(bytes.data(), bytes.size())) {
        ENGINE_LOG_WARN("texture: \"%s\" is not a usable PNG picture", path.c_str());
        return nullptr;
    }
    return upload(image.get(), path, name);
}

Texture* TextureCache::upload(Image* image, const std::string& path, const std::string& name) {
    GraphicsDevice* device = GraphicsDevice::current();
    const int w = image->getWidth(), h = image->getHeight();
    // Without a device the texture is made from the size and name alone, so code that asks for its
    // measurements still works.
    Texture* texture = device ? device->createTexture(*image, name) : Texture::create(w, h, name);
    letGoOf(image);
    if (!texture)
        return nullptr;
    ++uploads_;
    byPath_[path] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    // Stored under the name as given, unresolved, in place of any texture already there. A null
    // texture changes nothing.
    if (texture)
        byPath_[name] = texture;
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = byPath_.begin(); it != byPath_.end();) {
        // A count of 1 means that the cache's own reference is the last one.
        if (it->second->getReferenceCount() == 1) {
            // Let go of over the next frames: a whole screen's textures freed in one frame
            // made it slow.
            Texture* texture = it->second.get();
            // Handed over before erase drops the cache's reference. The weight is 4 bytes a pixel,
            // so 1024 × 1024 counts 4194304.
            PacedRelease::add(
                texture, size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4);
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
    // Textures still referenced elsewhere live on, but the next request for their path loads a new
    // one.
    byPath_.clear();
    PacedRelease::finishAll();  // what a purge left to let go of goes now too
    endPrefetch();
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    // Names are resolved here: the search paths belong to the frame loop.
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        if (name.empty() || byPath_.count(name))
            continue;
        std::string path = AssetPaths::resolve(name);
        if (!path.empty() && !byPath_.count(path)) {
            // emplace keeps the first name when several resolve to one path, and that name goes to
            // the texture made ahead.
            aheadNames_.emplace(path, name);
            paths.push_back(std::move(path));
        }
    }
    prefetcher_.add(paths);
    // Comes after add, because watchAhead does nothing while there is no work.
    watchAhead();
}

// Drops queued pictures and a partly filled texture; a later request loads them in the usual way.
// The frame hook is left to onFrame, which removes it when it finds no work.
void TextureCache::endPrefetch() {
    prefetcher_.clear();
    making_ = Making{};
    aheadNames_.clear();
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
    // The swap hands the names over and leaves recorded_ empty, so stopping twice gives an empty
    // list the second time.
    names.swap(recorded_);
    return names;
}

void TextureCache::record(const std::string& name) {
    // The set filters repeats while the vector keeps the order of first request: a, b, a is
    // recorded as a, b.
    if (recording_ && recordedSet_.insert(name).second)
        recorded_.push_back(name);
}

}  // namespace engine
