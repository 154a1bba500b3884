#include "engine/render/sdl/SdlDevice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace engine {

static_assert(sizeof(BatchVertex) == sizeof(SDL_Vertex), "BatchVertex must match SDL_Vertex");
static_assert(offsetof(BatchVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(BatchVertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlTexture::SdlTexture(SdlDevice* device, SDL_Texture* handle, int w, int h,
                       const std::string& name, bool target)
    : Texture(w, h, name), device_(device), handle_(handle), target_(target) {
    device_->live_.insert(this);
}

SdlTexture::~SdlTexture() {
    if (device_) {
        device_->live_.erase(this);
        if (handle_)
            SDL_DestroyTexture(handle_);
    }
}

SdlDevice::SdlDevice(SDL_Renderer* renderer, int windowWidth, int windowHeight)
    : renderer_(renderer), windowWidth_(windowWidth), windowHeight_(windowHeight) {
    premultipliedBlend_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultipliedAdd_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                   SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0)
        customBlend_ = false;  // the software rasterizer knows only the fixed blend modes
    levels_.reserve(8);
    levels_.push_back(Level{});
    batch_.beginTarget(float(windowWidth_), float(windowHeight_));
}

SdlDevice::~SdlDevice() {
    // Textures still held elsewhere lose their handle (the renderer frees them with itself).
    for (SdlTexture* t : live_) {
        t->device_ = nullptr;
        t->handle_ = nullptr;
    }
    if (GraphicsDevice::current() == this)
        GraphicsDevice::setCurrent(nullptr);
}

Texture* SdlDevice::createTexture(const Image& image, const std::string& name) {
    if (image.isEmpty())
        return nullptr;
    SDL_Texture* handle =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          image.getWidth(), image.getHeight());
    if (!handle) {
        ENGINE_LOG_WARN("texture: cannot create %d x %d (%s)", image.getWidth(), image.getHeight(),
                        SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(handle, nullptr, image.getData(), image.getWidth() * 4);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto* t = new SdlTexture(this, handle, image.getWidth(), image.getHeight(), name, false);
    t->autorelease();
    return t;
}

Texture* SdlDevice::createRenderTarget(int width, int height) {
    if (width < 1 || height < 1 || width > Image::kMaxDimension || height > Image::kMaxDimension)
        return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!handle) {
        ENGINE_LOG_WARN("render texture: cannot create %d x %d (%s)", width, height,
                        SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto* t = new SdlTexture(this, handle, width, height, "", true);
    t->autorelease();
    beginTarget(t);
    clearTarget(Color4B(0, 0, 0, 0));
    endTarget();
    return t;
}

void SdlDevice::bindTarget(SdlTexture* target) {
    SDL_SetRenderTarget(renderer_, target ? target->handle() : nullptr);
    const float w = target ? float(target->getPixelsWide()) : float(windowWidth_);
    const float h = target ? float(target->getPixelsHigh()) : float(windowHeight_);
    batch_.beginTarget(w, h);
}

Renderer* SdlDevice::beginTarget(Texture* target) {
    batch_.flush();
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (t && (!t->isTarget() || !t->handle()))
        t = nullptr;
    // Keep the clips of the level we leave, to restore them on the way back.
    Level& cur = levels_.back();
    cur.clips.assign(batch_.clips().begin(), batch_.clips().end());
    levels_.push_back(Level{t, {}});
    bindTarget(t);
    return &batch_;
}

void SdlDevice::endTarget() {
    batch_.flush();
    if (levels_.size() <= 1)
        return;
    levels_.pop_back();
    Level& prev = levels_.back();
    bindTarget(prev.target);
    for (const Rect& r : prev.clips)
        batch_.pushClipRect(r);
}

void SdlDevice::clearTarget(const Color4B& color) {
    batch_.flush();
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) {
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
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

bool SdlDevice::readPixels(Texture* target, Image* out) {
    batch_.flush();
    auto* t = dynamic_cast<SdlTexture*>(target);
    if (target && (!t || !t->isTarget() || !t->handle()))
        return false;
    const int w = t ? t->getPixelsWide() : windowWidth_;
    const int h = t ? t->getPixelsHigh() : windowHeight_;
    if (out->getWidth() != w || out->getHeight() != h) {
        if (!out->reset(w, h))
            return false;
    }
    SdlTexture* bound = levels_.back().target;
    if (bound != t)
        SDL_SetRenderTarget(renderer_, t ? t->handle() : nullptr);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) {
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    const int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->getData(), w * 4);
    if (clipped)
        SDL_RenderSetClipRect(renderer_, &clip);
    if (bound != t)
        SDL_SetRenderTarget(renderer_, bound ? bound->handle() : nullptr);
    if (rc != 0) {
        ENGINE_LOG_WARN("read-back failed: %s", SDL_GetError());
        return false;
    }
    uint8_t* p = out->getData();
    const size_t n = out->getDataSize();
    if (!t) {
        for (size_t i = 3; i < n; i += 4)
            p[i] = 255;  // the window is opaque
        return true;
    }
    // Back from premultiplied to straight alpha: c · 255 / a through a table of 16.16
    // reciprocals; opaque and empty pixels stay as they are.
    static const auto kInverse = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a)
            t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    auto fix = [&](size_t i) {
        const uint32_t a = p[i + 3];
        if (uint8_t(a + 1) <= 1)
            return;  // 255 or 0
        const uint32_t inv = kInverse[a];
        p[i] = uint8_t(std::min(255u, (p[i] * inv + 32768u) >> 16));
        p[i + 1] = uint8_t(std::min(255u, (p[i + 1] * inv + 32768u) >> 16));
        p[i + 2] = uint8_t(std::min(255u, (p[i + 2] * inv + 32768u) >> 16));
    };
    // Runs of 16 opaque or empty pixels (most of a capture) are skipped in one test.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        unsigned odd = 0;
        for (size_t k = 3; k < 64; k += 4)
            odd |= uint8_t(p[i + k] + 1) > 1 ? 1u : 0u;
        if (!odd)
            continue;
        for (size_t k = 0; k < 64; k += 4)
            fix(i + k);
    }
    for (; i < n; i += 4)
        fix(i);
    return true;
}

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

SDL_BlendMode SdlDevice::blendFor(BlendMode blend, bool premultiplied) const {
    if (premultiplied && customBlend_)
        return blend == BlendMode::Additive ? premultipliedAdd_ : premultipliedBlend_;
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void SdlDevice::submit(const Texture* texture, BlendMode blend, const BatchVertex* vertices,
                       int vertexCount, const int* indices, int indexCount) {
    if (clipEmpty_)
        return;
    SDL_Texture* handle = nullptr;
    if (texture) {
        // A texture of another backend (or a size-only one) has nothing to draw here.
        auto* t = const_cast<SdlTexture*>(dynamic_cast<const SdlTexture*>(texture));
        handle = t ? t->handle() : nullptr;
        if (!handle)
            return;
        const SDL_BlendMode mode = blendFor(blend, t->isPremultiplied());
        if (t->blend_ != int(mode)) {
            if (SDL_SetTextureBlendMode(handle, mode) != 0)
                SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
            t->blend_ = int(mode);
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blendFor(blend, false));
    }
    SDL_RenderGeometry(renderer_, handle, reinterpret_cast<const SDL_Vertex*>(vertices),
                       vertexCount, indices, indexCount);
}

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
