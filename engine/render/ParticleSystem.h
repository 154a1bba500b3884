#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/ParticleConfig.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A gravity-mode particle emitter read from a particle-designer ".plist". It emits
// maxParticles / lifespan particles a second (never more than maxParticles alive) for its
// duration (−1 = for ever); particles live in the emitter's own space. It advances on its own
// schedule while on stage. A missing or unreadable file gives one log line and an emitter that
// emits nothing; a missing picture draws soft round dots. Random draws come from a generator
// seeded by the C library's rand() when the file is loaded.
class ParticleSystem : public Node {
  public:
    static ParticleSystem* create(const std::string& plistFile);
    // An emitter set up in code.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    // (Re-)initialises from a file: the running particles are dropped and emission restarts.
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

    const char* getClassName() const override { return "ParticleSystem"; }

    void onEnter() override;
    void onExit() override;

    // Advances emission and every particle by dt seconds (run by the schedule each frame).
    void updateParticles(float dt);
    // Stops emitting; the living particles run out.
    void stopSystem();
    // Drops every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const ParticleConfig& getConfig() const { return config_; }
    // The picture of each particle; null draws soft round dots.
    Texture* getTexture() const { return texture_.get(); }
    const std::string& getFile() const { return file_; }
    // When set, the system removes itself from its parent once it has stopped and is empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;

  protected:
    ParticleSystem() = default;

  private:
    struct Particle {
        Vec2 position;
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        float r = 1, g = 1, b = 1, a = 1;
        float dr = 0, dg = 0, db = 0, da = 0;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    float random11();
    void emitOne();
    // The picture the file names (beside it or on the search paths), else the one it carries;
    // null (one log line) when neither can be had.
    static Texture* findPicture(const ParticleConfig& config, const std::string& plistFile);

    ParticleConfig config_;
    std::string file_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint32_t seed_ = 1;
};

}  // namespace engine
