#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Renderer.h"

namespace engine {

// What a particle-designer ".plist" says about a gravity-mode emitter. Colours are 0..1 per
// channel; angles in degrees (0 = to the right, counter-clockwise); sizes in pixels; times in
// seconds; a duration of −1 emits for ever.
struct ParticleConfig {
    struct Color4F {
        float r = 1, g = 1, b = 1, a = 1;
    };

    // Files asking for more particles alive, or for larger particles (pixels), get these.
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxParticleSize = 4096;

    int maxParticles = 0;
    float duration = -1;
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    Vec2 sourcePositionVariance;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    float startSize = 10, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // −1 keeps the start size
    Color4F startColor;
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0};
    Color4F finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    std::string textureFileName;
    // The picture carried in the file itself (base64 of gzip-compressed PNG bytes), used when
    // textureFileName names no picture that can be found.
    std::string textureImageData;
    int blendSource = 770;       // GL_SRC_ALPHA
    int blendDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA
    float emissionRate = 0;      // particles a second: maxParticles / life

    // The blend the two blend factors describe (destination GL_ONE means additive light).
    BlendMode blendMode() const {
        return blendDestination == 1 ? BlendMode::Additive : BlendMode::Normal;
    }

    // Reads the XML text of a property list; false (one log line) when it is not a property
    // list with a dictionary at its top. Numbers that are not finite take their defaults and the
    // particle count, the particle sizes and the blend factors are clamped to their ranges; one
    // log line names what was changed.
    bool parse(const std::string& xml, const std::string& source);
};

}  // namespace engine
