/*
 * Draws batched geometry through an SDL_Renderer and owns the SDL textures behind pictures and
 * render targets. Pictures are filled with rows from an image, either as one SDL texture or, when
 * large, as strips that are created on their first fill; submit() then splits the geometry to
 * match. Targets nest on the levels_ stack, whose bottom entry is the window, so beginTarget() and
 * endTarget() must pair up. Queued quads are flushed before the target, the pixels or the read
 * position change, or they would land in the wrong place or show the wrong picture. Direct OpenGL
 * calls for read-back and fences are used only where their entry points were found and the context
 * is current; otherwise SDL does the work.
 */
#include "engine/render/sdl/SdlDevice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace engine {

// submit() casts arrays of BatchVertex straight to SDL_Vertex without copying, so size, colour
// offset and texture coordinate offset have to agree; a changed field in either struct stops the
// build here.
static_assert(sizeof(BatchVertex) == sizeof(SDL_Vertex), "BatchVertex must match SDL_Vertex");
static_assert(offsetof(BatchVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(BatchVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Read-back goes in strips of about this many bytes (they stay in the cache while fixed up).
constexpr int kReadStripBytes = 256 * 1024;
// The hook stored under this key captures the device, so the destructor removes it by the same key
// before anything else.
constexpr const char* kSparePurgeKey = "engine.sdlDevice.spareTargets";

// Four bytes a pixel, widened before the multiplication so that large sizes do not overflow int:
// 1024 x 256 gives 1,048,576 bytes.
static size_t pictureBytes(int width, int height) {
    return size_t(width) * size_t(height) * 4;
}

// Registers the texture with its device, which needs the list to take the handles away when it
// goes first, and to recognise its own textures in updateTexture() and readPixelRows().
SdlTexture::SdlTexture(SdlDevice* device, SDL_Texture* handle, int w, int h,
                       const std::string& name, bool target)
    : Texture(w, h, name), device_(device), handle_(handle), target_(target) {
    device_->live_.insert(this);
}

// A null device means dropHandles() has run: the handles then belong to the renderer alone, and
// neither they nor the device may be touched.
SdlTexture::~SdlTexture() {
    if (!device_)
        return;
    device_->live_.erase(this);
    // A target's handle passes to the device's spare list instead of being destroyed. A stripped
    // picture has no handle of its own, only those of its strips, freed below.
    if (handle_ &&
        !(target_ && device_->keepSpareTarget(handle_, getPixelsWide(), getPixelsHigh())))
        SDL_DestroyTexture(handle_);
    for (Strip& strip : strips_)
        if (strip.handle)
            SDL_DestroyTexture(strip.handle);
}

// Forgets the handles without destroying them. The null device_ also makes the destructor return
// early and submit() skip the texture.
void SdlTexture::dropHandles() {
    device_ = nullptr;
    handle_ = nullptr;
    for (Strip& strip : strips_)
        strip.handle = nullptr;
}

// Strips are made on their first fill, so this runs from 0 for an empty picture up to the number
// of strips in the layout.
int SdlTexture::madeStripCount() const {
    return int(std::count_if(strips_.begin(), strips_.end(),
                             [](const Strip& s) { return s.handle != nullptr; }));
}

SdlDevice::SdlDevice(SDL_Renderer* renderer, int windowWidth, int windowHeight)
    : renderer_(renderer), windowWidth_(windowWidth), windowHeight_(windowHeight) {
    // Premultiplied colours already contain their alpha, hence a source factor of one.
    // Half-transparent white is stored as 128, 128, 128, 128 and gives 128 over black; multiplying
    // by alpha again would give 64.
    premultipliedBlend_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Additive drawing adds the colours but keeps the destination's alpha (source factor zero,
    // destination factor one), so a glow does not make a target more opaque.
    premultipliedAdd_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                   SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0)
        customBlend_ = false;  // the software rasterizer knows only the fixed blend modes
    if (std::strcmp(info.name, "opengles2") == 0 || std::strcmp(info.name, "opengl") == 0) {
        gl_.readPixels =
            reinterpret_cast<GlEntries::ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
        gl_.pixelStorei =
            reinterpret_cast<GlEntries::PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
        gl_.getError = reinterpret_cast<GlEntries::GetError>(SDL_GL_GetProcAddress("glGetError"));
        gl_.flush = reinterpret_cast<GlEntries::Flush>(SDL_GL_GetProcAddress("glFlush"));
        gl_.desktop = std::strcmp(info.name, "opengl") == 0;
        // The basic entry points are kept all together or not at all, because beginDirectRead()
        // tests only readPixels before it calls the others.
        if (!gl_.readPixels || !gl_.pixelStorei || !gl_.getError || !gl_.flush)
            gl_ = GlEntries{};
        else
            findFences();
    }
    levels_.reserve(8);
    // The bottom level has no target and stands for the window. endTarget() never pops it, so
    // levels_.back() is always valid.
    levels_.push_back(Level{});
    batch_.beginTarget(float(windowWidth_), float(windowHeight_));
}

// Runs while the renderer still exists, since the spare targets are destroyed through it. Fences
// are deleted in GL only if the context is current; otherwise just their entries go.
SdlDevice::~SdlDevice() {
    Director::getInstance()->removePurgeHook(kSparePurgeKey);
    const bool current = isGlCurrent();
    for (const auto& [id, sync] : fences_) {
        if (current)
            gl_.deleteSync(sync);
    }
    fences_.clear();
    releaseSpareTargets();
    // Textures still held elsewhere lose their handles (the renderer frees them with itself).
    for (SdlTexture* t : live_)
        t->dropHandles();
    if (GraphicsDevice::current() == this)
        GraphicsDevice::setCurrent(nullptr);
}

// Makes a texture whose pixels come only from SDL_UpdateTexture, with linear filtering. On failure
// it logs and returns null, which callers pass on.
SDL_Texture* SdlDevice::createPictureHandle(int width, int height) {
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, width, height);
    if (!handle) {
        ENGINE_LOG_WARN("texture: cannot create %d x %d (%s)", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

// A whole picture is an empty texture plus one update over its full area. If the update fails,
// null is returned and the autorelease pool frees the unfilled texture.
Texture* SdlDevice::createTexture(const Image& image, const std::string& name) {
    if (image.isEmpty())
        return nullptr;
    CostMeter::Scope cost(CostMeter::Kind::Texture);
    RefPtr<Texture> t(createEmptyTexture(image.getWidth(), image.getHeight(), name));
    if (!t || !updateTexture(t.get(), image, 0, 0, image.getWidth(), image.getHeight()))
        return nullptr;
    return t.get();  // still autoreleased
}

Texture* SdlDevice::createEmptyTexture(int width, int height, const std::string& name) {
    if (width < 1 || height < 1 || width > Image::kMaxDimension || height > Image::kMaxDimension)
        return nullptr;
    CostMeter::Scope cost(CostMeter::Kind::Texture);
    // The layout decides from the size and stripBytes_ whether the picture is cut up. A picture in
    // one piece gets its storage now; a stripped one gets only empty slots, which makeStrip()
    // fills later.
    const PictureStrips layout(width, height, stripBytes_);
    SDL_Texture* handle = nullptr;
    if (!layout.isStripped()) {
        handle = createPictureHandle(width, height);
        if (!handle)
            return nullptr;
        madeBytes_ += pictureBytes(width, height);
    }
    auto* t = new SdlTexture(this, handle, width, height, name, false);
    t->layout_ = layout;
    if (layout.isStripped())
        t->strips_.resize(size_t(layout.count()));
    // The caller does not own the result and must retain it to keep it beyond the autorelease
    // pool.
    t->autorelease();
    return t;
}

// Uses the same layout rule as createEmptyTexture(), so the estimate equals what that call adds to
// madeBytes_.
size_t SdlDevice::emptyTextureBytes(int width, int height) const {
    if (PictureStrips(width, height, stripBytes_).isStripped())
        return 0;  // its strips are made as they are filled
    return pictureBytes(width, height);
}

// Predicts the cost of updateTexture() for full rows without doing it, walking the same strips in
// the same way, so the two must change together.
size_t SdlDevice::fillBytes(const Texture* texture, int firstRow, int rowCount) const {
    const auto* t = dynamic_cast<const SdlTexture*>(texture);
    if (!t || !t->isStripped())
        return GraphicsDevice::fillBytes(texture, firstRow, rowCount);
    // Rows shared with a neighbouring strip are sent to both; a strip not made yet is made first.
    size_t bytes = 0;
    // The empty range 0 to -1 makes the loop do nothing if the layout sets no strip.
    int from = 0, to = -1;
    t->layout_.stripsHoldingRows(firstRow, rowCount, &from, &to);
    for (int k = from; k <= to; ++k) {
        // Counts only the rows that the request and the strip share. For a strip holding rows 100
        // up to 200 and a request for 50 rows from 180, that is min(200, 230) - max(100, 180) =
        // 20.
        const PictureStrips::Strip s = t->layout_.strip(k);
        const int rows =
            std::min(s.textureEnd, firstRow + rowCount) - std::max(s.textureFirst, firstRow);
        if (rows <= 0)
            continue;
        bytes += pictureBytes(t->getPixelsWide(), rows);
        // The first fill of a strip also pays for its whole storage, however few rows are sent;
        // later fills pay for their rows alone.
        if (!t->strips_[size_t(k)].handle)
            bytes += pictureBytes(t->getPixelsWide(), s.textureRows());
    }
    return bytes;
}

// Can be called before every fill: a strip that exists is left alone. After a failure the slot
// stays null, so the next update tries again.
bool SdlDevice::makeStrip(SdlTexture* texture, int index) {
    SdlTexture::Strip& strip = texture->strips_[size_t(index)];
    if (strip.handle)
        return true;
    const int rows = texture->layout_.strip(index).textureRows();
    strip.handle = createPictureHandle(texture->getPixelsWide(), rows);
    if (strip.handle)
        madeBytes_ += pictureBytes(texture->getPixelsWide(), rows);
    return strip.handle != nullptr;
}

// Sends a rectangle of the picture, given in picture coordinates, to a texture whose row 0 is
// picture row handleFirstRow.
bool SdlDevice::sendRows(SDL_Texture* handle, int handleFirstRow, const Image& image, int x, int y,
                         int w, int h) {
    // Only the destination is shifted: with a strip starting at row 100, picture row 120 goes to
    // texture row 20 but is still read from image row 120. The pitch is that of the full image, so
    // part of a row can be sent without copying it out first.
    const SDL_Rect rect{x, y - handleFirstRow, w, h};
    const int pitch = image.getWidth() * 4;
    const uint8_t* first = image.getData() + size_t(y) * size_t(pitch) + size_t(x) * 4;
    if (SDL_UpdateTexture(handle, &rect, first, pitch) != 0) {
        ENGINE_LOG_WARN("texture: cannot update %d x %d at (%d, %d) (%s)", w, h, x, y,
                        SDL_GetError());
        return false;
    }
    sentBytes_ += pictureBytes(w, h);
    return true;
}

// The image must have the size of the whole texture, and the rectangle names the same area in
// both. Targets, textures of another device and textures that have lost their handles are refused.
bool SdlDevice::updateTexture(Texture* texture, const Image& image, int x, int y, int w, int h) {
    auto* t = dynamic_cast<SdlTexture*>(texture);
    if (!t || t->isTarget() || !live_.count(t) || (!t->handle() && !t->isStripped()))
        return false;
    if (image.getWidth() != t->getPixelsWide() || image.getHeight() != t->getPixelsHigh())
        return false;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > image.getWidth() || y + h > image.getHeight())
        return false;
    // Quads queued with the old pixels are drawn first.
    batch_.flush();
    CostMeter::Scope cost(CostMeter::Kind::Texture);
    if (!t->isStripped())
        return sendRows(t->handle(), 0, image, x, y, w, h);
    // Every strip whose texture holds some of the rows, its extra rows included.
    int from = 0, to = -1;
    // Rows held by two neighbouring strips are sent to both, or the two copies would differ at the
    // seam.
    t->layout_.stripsHoldingRows(y, h, &from, &to);
    for (int k = from; k <= to; ++k) {
        const PictureStrips::Strip s = t->layout_.strip(k);
        const int top = std::max(y, s.textureFirst);
        const int bottom = std::min(y + h, s.textureEnd);
        if (bottom <= top)
            continue;
        // A failure ends the update at once; strips before this one keep the rows they have
        // already received.
        if (!makeStrip(t, k) ||
            !sendRows(t->strips_[size_t(k)].handle, s.textureFirst, image, x, top, w, bottom - top))
            return false;
    }
    return true;
}

// Prefers a spare of exactly the same size over a new texture. Either way the target is cleared to
// transparent, as a spare still holds its last drawing.
Texture* SdlDevice::createRenderTarget(int width, int height) {
    if (width < 1 || height < 1 || width > Image::kMaxDimension || height > Image::kMaxDimension)
        return nullptr;
    SDL_Texture* handle = takeSpareTarget(width, height);
    if (!handle) {
        CostMeter::Scope cost(CostMeter::Kind::Texture);
        handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
    }
    if (!handle) {
        ENGINE_LOG_WARN("render texture: cannot create %d x %d (%s)", width, height,
                        SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto* t = new SdlTexture(this, handle, width, height, "", true);
    t->autorelease();
    // The clear goes through the level stack, so a target can be created while another is being
    // drawn into: endTarget() brings back the previous target and its clips.
    beginTarget(t);
    clearTarget(Color4B(0, 0, 0, 0));
    endTarget();
    return t;
}

// Takes over the handle and returns true, which tells the texture's destructor not to destroy it.
// When the list is full the entry at the front, the oldest, makes room. The hook lets a purge free
// the spares.
bool SdlDevice::keepSpareTarget(SDL_Texture* handle, int width, int height) {
    if (spareTargets_.size() >= kMaxSpareTargets) {
        SDL_DestroyTexture(spareTargets_.front().handle);  // the latest sizes are kept
        spareTargets_.erase(spareTargets_.begin());
    }
    spareTargets_.push_back(SpareTarget{handle, width, height});
    Director::getInstance()->addPurgeHook(kSparePurgeKey, [this] { releaseSpareTargets(); });
    return true;
}

// Matches the exact size only. The entry leaves the list, so the handle then belongs to the caller
// alone and cannot be given out twice.
SDL_Texture* SdlDevice::takeSpareTarget(int width, int height) {
    for (auto it = spareTargets_.begin(); it != spareTargets_.end(); ++it) {
        if (it->width == width && it->height == height) {
            SDL_Texture* handle = it->handle;
            spareTargets_.erase(it);
            return handle;
        }
    }
    return nullptr;
}

void SdlDevice::releaseSpareTargets() {
    for (const SpareTarget& spare : spareTargets_)
        SDL_DestroyTexture(spare.handle);
    spareTargets_.clear();
}

// A null target means the window. The batch is told the new size here, and endTarget() pushes the
// saved clips only after this call.
void SdlDevice::bindTarget(SdlTexture* target) {
    SDL_SetRenderTarget(renderer_, target ? target->handle() : nullptr);
    const float w = target ? float(target->getPixelsWide()) : float(windowWidth_);
    const float h = target ? float(target->getPixelsHigh()) : float(windowHeight_);
    batch_.beginTarget(w, h);
}

// Flushes first so that quads already queued still go to the target being left. A texture that
// cannot be drawn into makes the window the target, and the new level still has to be ended.
Renderer* SdlDevice::beginTarget(Texture* target) {
    batch_.flush();
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (t && (!t->isTarget() || !t->handle()))
        t = nullptr;
    // Keep the clips of the level we leave, to restore them on the way back.
    Level& cur = levels_.back();
    cur.clips.assign(batch_.clips().begin(), batch_.clips().end());
    // The push may move the levels in memory, so `cur` must not be used after it.
    levels_.push_back(Level{t, {}});
    // Stays open until the matching endTarget() closes it.
    CostMeter::begin(CostMeter::Kind::Target);
    bindTarget(t);
    return &batch_;
}

void SdlDevice::endTarget() {
    batch_.flush();
    // An endTarget() without a matching beginTarget() only flushes; the window's level stays.
    if (levels_.size() <= 1)
        return;
    // Read before the pop removes the level. A target ended inside another one is not sent off
    // yet; that waits until drawing returns to the window.
    const bool leftTarget = levels_.back().target != nullptr;
    levels_.pop_back();
    Level& prev = levels_.back();
    // Drawing into a target is sent on its way once it is over, so that the driver draws it
    // meanwhile: whoever reads it back or shows it later finds it done instead of waiting for
    // everything queued since the last frame shown (or, not drawing the window, since ever).
    if (leftTarget && !prev.target)
        sendDrawing();
    bindTarget(prev.target);
    for (const Rect& r : prev.clips)
        batch_.pushClipRect(r);
    CostMeter::end();
}

void SdlDevice::clearTarget(const Color4B& color) {
    batch_.flush();
    SDL_Rect clip;
    // The clip is set aside and put back afterwards, so the whole target is cleared and later
    // drawing is clipped as before.
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) {
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // With alpha 128, a green of 200 becomes 200 * 128 / 255 = 100 in a target but stays 200 for
    // the window.
    const bool target = levels_.back().target != nullptr;
    // Targets keep premultiplied pixels.
    const uint8_t r = target ? uint8_t(unsigned(color.r) * color.a / 255) : color.r;
    const uint8_t g = target ? uint8_t(unsigned(color.g) * color.a / 255) : color.g;
    const uint8_t b = target ? uint8_t(unsigned(color.b) * color.a / 255) : color.b;
    SDL_SetRenderDrawColor(renderer_, r, g, b, color.a);
    SDL_RenderClear(renderer_);
    if (clipped)
        SDL_RenderSetClipRect(renderer_, &clip);
}

namespace {

// 16.16 reciprocals of the alpha values: c · 255 / a = (c · kInverse[a]) >> 16, rounded.
const std::array<uint32_t, 256> kInverse = [] {
    // Entry 0 stays 0, since there is no reciprocal; adding a / 2 rounds to nearest. For a = 128
    // the entry is 130560, and a colour of 100 becomes (100 * 130560 + 32768) >> 16 = 199.
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a)
        t[a] = (255u * 65536u + a / 2) / a;
    return t;
}();

// True when all 16 RGBA pixels at `q` have an alpha of 0 or 255.
bool opaqueOrEmpty16(const uint8_t* q) {
#if defined(__SSE2__)
    // Alpha is the top byte of each little-endian pixel. Each pixel's lane stays all ones only
    // while its alpha is 0 or 255, so the mask of 16 byte signs is 0xFFFF exactly when four groups
    // of four pixels pass.
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i ok = _mm_set1_epi32(-1);
    for (int k = 0; k < 4; ++k) {
        const __m128i a =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k * 16)), alpha);
        ok = _mm_and_si128(ok, _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, alpha)));
    }
    return _mm_movemask_epi8(ok) == 0xFFFF;
#else
    // Adding 1 in eight bits maps 255 to 0 and 0 to 1, and every other alpha to 2 or more, so one
    // comparison finds the partly transparent ones.
    unsigned odd = 0;
    for (int k = 3; k < 64; k += 4)
        odd |= uint8_t(q[k] + 1) > 1 ? 1u : 0u;
    return odd == 0;
#endif
}

// Turns premultiplied RGBA pixels back to straight alpha in place; opaque and empty pixels stay
// as they are. `count` is in pixels.
void unpremultiply(uint8_t* p, size_t count) {
    auto fix = [](uint8_t* q) {
        const uint32_t a = q[3];
        if (uint8_t(a + 1) <= 1)
            return;  // 255 or 0
        // The largest product, 255 * 16711680 plus the rounding, still fits in 32 bits. The clamp
        // is for colours above their alpha: 130 at alpha 128 would come out as 259 and wrap to 3.
        const uint32_t inv = kInverse[a];
        q[0] = uint8_t(std::min(255u, (q[0] * inv + 32768u) >> 16));
        q[1] = uint8_t(std::min(255u, (q[1] * inv + 32768u) >> 16));
        q[2] = uint8_t(std::min(255u, (q[2] * inv + 32768u) >> 16));
    };
    // Runs of 16 opaque or empty pixels (most of a capture) are skipped in one test.
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        if (opaqueOrEmpty16(p + i * 4))
            continue;
        for (size_t k = 0; k < 16; ++k)
            fix(p + (i + k) * 4);
    }
    // Handles what is left after the blocks: of 40 pixels, two blocks take 32 and the last 8 are
    // done singly.
    for (; i < count; ++i)
        fix(p + i * 4);
}

}  // namespace

// Reads a whole target, or the window when `target` is null, resizing the image only if its size
// differs.
bool SdlDevice::readPixels(Texture* target, Image* out) {
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (target && (!t || !t->isTarget() || !t->handle()))
        return false;
    const int w = t ? t->getPixelsWide() : windowWidth_;
    const int h = t ? t->getPixelsHigh() : windowHeight_;
    if (out->getWidth() != w || out->getHeight() != h) {
        if (!out->reset(w, h))
            return false;
    }
    return readPixelRows(target, out, 0, h);
}

// Reads some rows into their own places in an image that must already have the full size, so a
// large read can be spread over several calls. Other rows of the image are not touched.
bool SdlDevice::readPixelRows(Texture* target, Image* out, int firstRow, int rowCount) {
    batch_.flush();
    CostMeter::Scope cost(CostMeter::Kind::ReadBack);
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (target && (!t || !t->isTarget() || !t->handle() || !live_.count(t)))
        return false;
    const int w = t ? t->getPixelsWide() : windowWidth_;
    const int h = t ? t->getPixelsHigh() : windowHeight_;
    if (out->getWidth() != w || out->getHeight() != h || firstRow < 0 || rowCount < 0 ||
        firstRow + rowCount > h)
        return false;
    if (rowCount == 0)
        return true;
    // SDL's target is switched directly and not through beginTarget(), which leaves the levels and
    // the batch's clips as they are; it is switched back at the end.
    SdlTexture* bound = levels_.back().target;
    if (bound != t)
        SDL_SetRenderTarget(renderer_, t ? t->handle() : nullptr);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) {
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // Read in strips of about 256 KiB, each fixed up while it is still in the cache. A render
    // target is read by the GL driver straight into the image; SDL's own read goes through a
    // buffer of its own (one more copy of every byte) and is what the window and any other
    // renderer use.
    const int stripRows = std::max(1, kReadStripBytes / (w * 4));
    const int endRow = firstRow + rowCount;
    bool direct = t && beginDirectRead();
    int rc = 0;
    // At a width of 1024 a strip is 262144 / 4096 = 64 rows, so 200 rows are read as 64, 64, 64
    // and 8. Very wide images still advance by at least one row.
    for (int y = firstRow; y < endRow; y += stripRows) {
        const SDL_Rect strip{0, y, w, std::min(stripRows, endRow - y)};
        uint8_t* rows = out->getData() + size_t(y) * size_t(w) * 4;
        // After a refusal everything is read again. The loop's own step turns firstRow - stripRows
        // back into firstRow, and strips already converted are overwritten with fresh pixels, so
        // none is converted twice.
        if (direct && !readDirect(strip, rows)) {
            direct = false;
            y = firstRow - stripRows;  // start again through SDL
            continue;
        }
        if (!direct)
            rc = SDL_RenderReadPixels(renderer_, &strip, SDL_PIXELFORMAT_RGBA32, rows, w * 4);
        if (rc != 0)
            break;
        const size_t count = size_t(strip.w) * size_t(strip.h);
        if (t) {
            unpremultiply(rows, count);
        } else {
            for (size_t i = 0; i < count; ++i)
                rows[i * 4 + 3] = 255;  // the window is opaque
        }
    }
    // Put back while the target it was taken from is still bound, before the switch below.
    if (clipped)
        SDL_RenderSetClipRect(renderer_, &clip);
    if (bound != t)
        SDL_SetRenderTarget(renderer_, bound ? bound->handle() : nullptr);
    // Strips read before the failure have already replaced their rows in the image.
    if (rc != 0) {
        ENGINE_LOG_WARN("read-back failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

// GL entry points act on whatever context is current on the calling thread, so every direct use
// asks this first. A renderer without a window never qualifies.
bool SdlDevice::isGlCurrent() const {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window && SDL_GL_GetCurrentWindow() == window && SDL_GL_GetCurrentContext();
}

// Leaves fenceSync null unless fences are usable, and flushWithFence() then hands out none.
void SdlDevice::findFences() {
    if (!isGlCurrent())
        return;
    // Any name gives an entry point on some drivers: the context's version says what is there.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kVersion = 0x1F02;
    const char* version = getString ? reinterpret_cast<const char*>(getString(kVersion)) : nullptr;
    if (!version)
        return;
    int major = 0, minor = 0;
    constexpr const char* kEs = "OpenGL ES ";
    const bool es = std::strncmp(version, kEs, std::strlen(kEs)) == 0;
    // "OpenGL ES 3.2" is parsed after its prefix and "4.6" from the start. ES needs 3.0; desktop
    // GL needs 3.2 or the sync extension, so a 3.1 context passes only with the extension.
    if (std::sscanf(es ? version + std::strlen(kEs) : version, "%d.%d", &major, &minor) != 2)
        return;
    const bool has =
        es ? major >= 3
           : (major > 3 || (major == 3 && minor >= 2) || SDL_GL_ExtensionSupported("GL_ARB_sync"));
    if (!has)
        return;
    gl_.fenceSync = reinterpret_cast<GlEntries::FenceSync>(SDL_GL_GetProcAddress("glFenceSync"));
    gl_.clientWaitSync =
        reinterpret_cast<GlEntries::ClientWaitSync>(SDL_GL_GetProcAddress("glClientWaitSync"));
    gl_.deleteSync = reinterpret_cast<GlEntries::DeleteSync>(SDL_GL_GetProcAddress("glDeleteSync"));
    gl_.finish = reinterpret_cast<GlEntries::Flush>(SDL_GL_GetProcAddress("glFinish"));
    // Clearing fenceSync alone is enough: without it no fence is ever stored, so the wait and
    // delete calls are never reached.
    if (!gl_.fenceSync || !gl_.clientWaitSync || !gl_.deleteSync || !gl_.finish)
        gl_.fenceSync = nullptr;
}

// Drawing waits in two queues, SDL's and then the driver's, and must leave them in that order.
// Nothing here waits for it to finish.
void SdlDevice::sendDrawing() {
    SDL_RenderFlush(renderer_);
    if (gl_.flush && isGlCurrent())
        gl_.flush();
}

// Marks the end of all drawing so far and returns an id for pollFence(), or 0 when no fence could
// be made. The caller ends each fence with deleteFence(); the destructor clears those left.
uint64_t SdlDevice::flushWithFence() {
    batch_.flush();
    CostMeter::Scope cost(CostMeter::Kind::ReadBack);
    SDL_RenderFlush(renderer_);
    if (!gl_.fenceSync || !isGlCurrent())
        return 0;
    constexpr unsigned kGpuCommandsComplete = 0x9117;
    // Placed after SDL's queue has been handed over, or the fence could signal before that
    // drawing. The flush after it sends the fence too, which matters because pollFence() does not
    // flush.
    void* sync = gl_.fenceSync(kGpuCommandsComplete, 0);
    // Sent now, the drawing is done by the driver's threads while the frames go on.
    gl_.flush();
    if (!sync)
        return 0;
    fences_.emplace(++lastFence_, sync);
    return lastFence_;
}

// An unknown id, or a context that is not current, also counts as done, so a caller polling in a
// loop does not get stuck. The fence itself is kept.
bool SdlDevice::pollFence(uint64_t fence) {
    auto found = fences_.find(fence);
    if (found == fences_.end() || !isGlCurrent())
        return true;
    CostMeter::Scope cost(CostMeter::Kind::ReadBack);
    constexpr unsigned kTimeoutExpired = 0x911B;
    // No wait: a zero timeout only asks. A failed wait counts as done (the read then waits).
    return gl_.clientWaitSync(found->second, 0, 0) != kTimeoutExpired;
}

// Unknown or already deleted ids are ignored. The entry goes even when the context is not current
// and the GL object cannot be deleted.
void SdlDevice::deleteFence(uint64_t fence) {
    auto found = fences_.find(fence);
    if (found == fences_.end())
        return;
    if (isGlCurrent())
        gl_.deleteSync(found->second);
    fences_.erase(found);
}

// Unlike flushWithFence(), this blocks until the driver has drawn everything. Without a finish
// entry point it only hands over SDL's queue.
void SdlDevice::finishDrawing() {
    batch_.flush();
    SDL_RenderFlush(renderer_);
    if (gl_.finish && isGlCurrent())
        gl_.finish();
}

// Prepares a series of readDirect() calls; the target to read must already be bound. False sends
// the caller to SDL's own read.
bool SdlDevice::beginDirectRead() {
    if (!gl_.readPixels)
        return false;
    // The bound target's framebuffer is the one read; SDL binds it at once but queues drawing.
    SDL_RenderFlush(renderer_);
    if (!isGlCurrent())
        return false;
    // Errors left behind by earlier calls are not ours.
    int stale = 0;
    // Old errors are cleared so that readDirect() does not take them for its own. The limit of 16
    // ends the loop even if the driver reports an error every time.
    while (stale < 16 && gl_.getError() != 0)
        ++stale;
    constexpr unsigned kPackAlignment = 0x0D05;
    constexpr unsigned kPackRowLength = 0x0D02;  // desktop GL only
    // Makes GL write the rows back to back, as the image stores them.
    gl_.pixelStorei(kPackAlignment, 1);
    if (gl_.desktop)
        gl_.pixelStorei(kPackRowLength, 0);
    return true;
}

// Reads one strip straight into the image. The first error switches direct reads off for the life
// of the device, so the warning appears once and later reads go through SDL from the start.
bool SdlDevice::readDirect(const SDL_Rect& strip, uint8_t* rows) {
    constexpr unsigned kRgba = 0x1908;
    constexpr unsigned kUnsignedByte = 0x1401;
    // SDL draws into targets top row first from y = 0: no flip.
    gl_.readPixels(strip.x, strip.y, strip.w, strip.h, kRgba, kUnsignedByte, rows);
    if (gl_.getError() == 0)
        return true;
    ENGINE_LOG_WARN("read-back: the GL driver refused a direct read; reading through SDL");
    gl_.readPixels = nullptr;  // the fences, if any, stay
    return false;
}

// Draws into the window even when called inside a target, which is bound again afterwards. A null
// scene only clears; showing the frame is left to the caller.
void SdlDevice::drawScene(Node* scene, const Color4B& clear) {
    beginTarget(nullptr);
    clearTarget(clear);
    if (scene)
        scene->visit(batch_, AffineTransform::identity(), 255, Color3B::white());
    endTarget();
}

bool SdlDevice::isPremultiplied(const Texture* texture) const {
    const auto* t = dynamic_cast<const SdlTexture*>(texture);
    return t && t->isPremultiplied();
}

// The premultiplied modes need both a premultiplied texture and a renderer that takes custom
// modes; everything else gets SDL's fixed modes.
SDL_BlendMode SdlDevice::blendFor(BlendMode blend, bool premultiplied) const {
    if (premultiplied && customBlend_)
        return blend == BlendMode::Additive ? premultipliedAdd_ : premultipliedBlend_;
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Changes the mode only when it differs from the last one requested. When the renderer refuses a
// mode, plain blending is set but the requested mode is remembered, so the refusal is not repeated
// on every draw.
void SdlDevice::setBlend(SDL_Texture* handle, int* current, SDL_BlendMode mode) {
    if (*current == int(mode))
        return;
    if (SDL_SetTextureBlendMode(handle, mode) != 0)
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    *current = int(mode);
}

void SdlDevice::submit(const Texture* texture, BlendMode blend, const BatchVertex* vertices,
                       int vertexCount, const int* indices, int indexCount) {
    if (clipEmpty_)
        return;
    if (!texture) {
        // Geometry without a texture has straight alpha and takes the renderer's draw blend mode,
        // not a texture's.
        SDL_SetRenderDrawBlendMode(renderer_, blendFor(blend, false));
        SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices),
                           vertexCount, indices, indexCount);
        return;
    }
    // A texture of another backend (or a size-only one) has nothing to draw here.
    auto* t = const_cast<SdlTexture*>(dynamic_cast<const SdlTexture*>(texture));
    if (!t || !t->device_)
        return;
    const SDL_BlendMode mode = blendFor(blend, t->isPremultiplied());
    if (!t->isStripped()) {
        if (!t->handle())
            return;
        setBlend(t->handle(), &t->blend_, mode);
        SDL_RenderGeometry(renderer_, t->handle(), reinterpret_cast<const SDL_Vertex*>(vertices),
                           vertexCount, indices, indexCount);
        return;
    }
    // Each strip is a texture of its own, so the triangles are cut at the strips and drawn piece
    // by piece, each strip keeping its own record of the blend mode.
    splitter_.split(t->layout_, vertices, vertexCount, indices, indexCount,
                    [&](int index, const BatchVertex* pieces, int pieceCount, const int* corners,
                        int cornerCount) {
                        SdlTexture::Strip& strip = t->strips_[size_t(index)];
                        if (!strip.handle)
                            return;  // never filled: nothing defined to show
                        setBlend(strip.handle, &strip.blend, mode);
                        SDL_RenderGeometry(renderer_, strip.handle,
                                           reinterpret_cast<const SDL_Vertex*>(pieces), pieceCount,
                                           corners, cornerCount);
                    });
}

// An empty clip area is kept as a flag that makes submit() drop all geometry, while SDL's own clip
// is switched off. The next call sets the flag afresh.
void SdlDevice::setClip(bool enabled, int x, int y, int w, int h) {
    clipEmpty_ = enabled && (w <= 0 || h <= 0);
    if (!enabled || clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
