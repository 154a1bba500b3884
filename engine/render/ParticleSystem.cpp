/*
 * Emits, moves and draws the particles of one emitter. Creation goes through initWithConfig(),
 * which stores the settings, seeds the random numbers and starts the emitter; once the node has
 * entered, a scheduled updateParticles() calls emitOne() for new particles and advances the live
 * ones. draw() turns each particle into a quad. Particle positions are relative to the node, so
 * the whole cloud follows it. Emitters without a picture share one dot texture, cached for the
 * current graphics device.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/EmbeddedImage.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

namespace {

constexpr const char* kScheduleKey = "engine.particles";

// A soft round dot made once per drawing backend, for emitters without a picture.
struct DefaultDot {
    RefPtr<Texture> texture;
    GraphicsDevice* madeFor = nullptr;
};

// Built on the first call, so it does not depend on the order in which statics are set up.
DefaultDot& defaultDotCache() {
    static DefaultDot cache;
    return cache;
}

// A reset drops the dot: a device made later may sit at the old one's address.
const ResetRegistry::Entry kReset(ResetStage::Services, "ParticleSystem",
                                  [] { defaultDotCache() = DefaultDot(); });

// The dot goes with the device it was made on, so a change of device makes a new one. Without a
// device the result is null, which draw() passes on as the quad's texture.
Texture* defaultDot() {
    RefPtr<Texture>& dot = defaultDotCache().texture;
    GraphicsDevice*& madeFor = defaultDotCache().madeFor;
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device)
        return nullptr;
    if (dot && madeFor == device)
        return dot.get();
    constexpr int kSize = 32;
    RefPtr<Image> image(Image::create(kSize, kSize));
    uint8_t* p = image->getData();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1 on both axes: x = 0 gives -0.96875 and x = 16 gives
            // 0.03125.
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1,
                        dy = (float(y) + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* px = p + (y * kSize + x) * 4;
            px[0] = px[1] = px[2] = 255;
            // Squaring softens the edge: halfway out a is 0.5 and alpha 63; in the corners, beyond
            // distance 1, alpha is 0.
            px[3] = uint8_t(a * a * 255.0f);
        }
    }
    dot = device->createTexture(*image, "");
    madeFor = device;
    return dot.get();
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// A file that cannot be read or parsed still gives a node, one that emits nothing.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    p->init();
    p->initWithFile(plistFile);
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    p->init();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    file_ = plistFile;
    std::vector<uint8_t> bytes;
    ParticleConfig config;
    std::string why;
    bool ok = AssetPaths::readBytes(plistFile, &bytes, AssetLimits::kParticleBytes, &why);
    if (!ok)
        ENGINE_LOG_WARN("particles \"%s\": %s (nothing is emitted)", plistFile.c_str(),
                        why.c_str());
    else
        ok = config.parse(std::string(bytes.begin(), bytes.end()), plistFile);
    // The default config has maxParticles 0, which is what keeps the emitter silent.
    if (!ok)
        config = ParticleConfig{};
    initWithConfig(config);
    // Must follow initWithConfig(), which clears texture_.
    if (ok)
        texture_ = findPicture(config, plistFile);
    return ok;
}

// Tries the picture beside the plist, then its bare name, then the one embedded in the plist. A
// null result makes draw() use the dot.
Texture* ParticleSystem::findPicture(const ParticleConfig& config, const std::string& plistFile) {
    TextureProvider* provider = Director::getInstance()->getTextureProvider();
    const std::string& name = config.textureFileName;
    if (provider && !name.empty()) {
        // The picture lies beside the plist, or anywhere on the search paths (or it was decoded
        // from a file before and kept under its name).
        if (Texture* t = provider->getTexture(AssetPaths::directoryOf(plistFile) + name))
            return t;
        if (Texture* t = provider->getTexture(name))
            return t;
    }
    if (config.textureImageData.empty()) {
        if (!name.empty())
            ENGINE_LOG_WARN("particles: picture \"%s\" of \"%s\" not found (soft dots instead)",
                            name.c_str(), plistFile.c_str());
        return nullptr;
    }
    RefPtr<Image> image(Image::create());
    if (!EmbeddedImage::decode(config.textureImageData, plistFile, image.get()))
        return nullptr;
    GraphicsDevice* device = GraphicsDevice::current();
    // Without a device the texture is made from the size and the name alone.
    Texture* texture = device ? device->createTexture(*image, name)
                              : Texture::create(image->getWidth(), image->getHeight(), name);
    // Kept under its name, so that the next emitter of this file finds it decoded.
    if (auto* cache = dynamic_cast<TextureCache*>(provider); cache && texture && !name.empty())
        cache->addTexture(name, texture);
    return texture;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    config_ = config;
    // Clamped here too, since a config passed to createWithConfig() need not come from parse(),
    // and a negative count would become a huge size_t in reserve(). emissionRate is used as given,
    // so a config filled in by hand must set it.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kMaxParticles);
    texture_ = nullptr;
    particles_.clear();
    particles_.reserve(size_t(config_.maxParticles));
    seed_ = uint32_t(std::rand()) * 2654435761u + 1u;
    // The generator in random11() would never leave a state of 0, so that seed is ruled out.
    if (seed_ == 0)
        seed_ = 1;
    resetSystem();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { updateParticles(dt); }, kScheduleKey);
}

void ParticleSystem::onExit() {
    // Only the updates stop; live particles are kept for the next onEnter().
    unschedule(kScheduleKey);
    Node::onExit();
}

// Ends emission only: live particles play out their time in updateParticles().
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Unlike stopSystem(), this drops the live particles at once and starts the duration anew.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

float ParticleSystem::random11() {
    // xorshift32: cheap and the same on every machine for one seed.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [-1, 1): shifted bits of 0 give
    // -1 and 2^23 gives 0.
    return float(seed_ >> 8) / float(1u << 24) * 2.0f - 1.0f;
}

// Properties that vary are a base plus a variance times a random number in [-1, 1): a life of 2
// with a variance of 0.5 falls between 1.5 and 2.5.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * random11());
    p.position =
        Vec2(c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11());
    const float angle = (c.angle + c.angleVariance * random11()) * float(std::numbers::pi) / 180;
    const float speed = c.speed + c.speedVariance * random11();
    // The speed is multiplied in, so direction is a velocity, not a unit vector.
    p.direction = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * random11();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * random11();
    // Divisor for the rates below; it keeps them finite for a particle with no time to live.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1e-3f;
    const float sr = clamp01(c.startColor.r + c.startColorVariance.r * random11());
    const float sg = clamp01(c.startColor.g + c.startColorVariance.g * random11());
    const float sb = clamp01(c.startColor.b + c.startColorVariance.b * random11());
    const float sa = clamp01(c.startColor.a + c.startColorVariance.a * random11());
    const float er = clamp01(c.finishColor.r + c.finishColorVariance.r * random11());
    const float eg = clamp01(c.finishColor.g + c.finishColorVariance.g * random11());
    const float eb = clamp01(c.finishColor.b + c.finishColorVariance.b * random11());
    const float ea = clamp01(c.finishColor.a + c.finishColorVariance.a * random11());
    p.r = sr, p.g = sg, p.b = sb, p.a = sa;
    // Change per second, so that the finish colour is reached as life ends: alpha going from 1 to
    // 0 over 2 seconds changes by -0.5.
    p.dr = (er - sr) / life, p.dg = (eg - sg) / life, p.db = (eb - sb) / life;
    p.da = (ea - sa) / life;
    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    p.size = startSize;
    if (c.finishSize >= 0) {
        const float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    const float startSpin = c.rotationStart + c.rotationStartVariance * random11();
    const float endSpin = c.rotationEnd + c.rotationEndVariance * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    particles_.push_back(p);
}

void ParticleSystem::updateParticles(float dt) {
    const size_t max = size_t(std::max(0, config_.maxParticles));
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1.0f / config_.emissionRate;
        // Time is not saved up while the system is full; otherwise a burst would follow as soon as
        // places came free.
        if (particles_.size() < max)
            emitCounter_ += dt;
        // Emits as many as the time covers and carries the rest over: at 50 a second, a step of
        // 0.05 gives two particles and leaves 0.01.
        while (particles_.size() < max && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration never ends by itself.
        if (config_.duration >= 0 && elapsed_ > config_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. i stays put, because the one moved in has not been advanced yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        const float len = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
        // At the very centre there is no outward direction, and dividing by the length would be a
        // division by 0.
        if (len > 0)
            radial = Vec2(p.position.x / len, p.position.y / len);
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel =
            config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity is updated before position, so this step's acceleration already shows in the
        // move.
        p.direction += accel * dt;
        p.position += p.direction * dt;
        p.r += p.dr * dt, p.g += p.dg * dt, p.b += p.db * dt, p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Stays last: the parent may hold the final reference, so no member may be used after the
    // removal.
    if (autoRemove_ && !active_ && particles_.empty() && getParent())
        removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform,
                          const Color4B& color) {
    if (particles_.empty())
        return;
    const Texture* texture = texture_ ? texture_.get() : defaultDot();
    TexturedQuad quad;
    quad.texture = texture;
    quad.blend = config_.blendMode();
    // The same for every particle, so set once; v = 1 is the bottom of the picture.
    quad.uv[0] = Vec2(0, 1);
    quad.uv[1] = Vec2(1, 1);
    quad.uv[2] = Vec2(1, 0);
    quad.uv[3] = Vec2(0, 0);
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        const float rad = -p.rotation * float(std::numbers::pi) / 180;  // clockwise on screen
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        const Vec2 c = p.position;
        // Each corner is the centre plus a rotated half side. With a size of 10 and no rotation,
        // cs is 5 and sn is 0, so the corners lie 5 away on each axis, starting at the lower left.
        quad.corners[0] = transform.apply(Vec2(c.x - cs + sn, c.y - sn - cs));
        quad.corners[1] = transform.apply(Vec2(c.x + cs + sn, c.y + sn - cs));
        quad.corners[2] = transform.apply(Vec2(c.x + cs - sn, c.y + sn + cs));
        quad.corners[3] = transform.apply(Vec2(c.x - cs - sn, c.y - sn + cs));
        // The rates can carry a channel past 0..1, so it is clamped before scaling: an alpha of
        // 0.5 under a node alpha of 200 gives 100.
        quad.color =
            Color4B(uint8_t(clamp01(p.r) * float(color.r)), uint8_t(clamp01(p.g) * float(color.g)),
                    uint8_t(clamp01(p.b) * float(color.b)), uint8_t(clamp01(p.a) * float(color.a)));
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
