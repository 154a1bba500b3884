// Property-list XML as the game reads it: the language files (an array of dictionaries), the
// particle files (a dictionary) with the picture they may carry inside, and the emitter made from
// one, run for a few frames and drawn.
#include <cmath>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/plist/PropertyList.h"
#include "engine/render/EmbeddedImage.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleSystem.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzStage.h"

namespace {

// Reads every value the way the game's readers may: as each type, and walks what it holds.
void readAll(const engine::PlistValue& v, int depth) {
    (void)v.asString();
    (void)v.asInteger();
    (void)v.asInt();
    (void)v.asFloat();
    (void)v.asBool();
    // Bounds the recursion on deeply nested input: the walk starts at depth 0, so a value at depth
    // 65 is still read as the plain types but its children are not visited.
    if (depth > 64)
        return;
    // Both containers are asked of every value, whatever its real type, so strings and numbers go
    // through these two calls as well.
    for (const engine::PlistValue& element : v.asArray())
        readAll(element, depth + 1);
    for (const auto& [key, element] : v.asDictionary())
        readAll(element, depth + 1);
}

bool finite(float v) {
    return std::isfinite(v);
}

void checkConfig(const engine::ParticleConfig& c) {
    const char* target = "property list";
    fuzzCheck(c.maxParticles >= 0 && c.maxParticles <= engine::ParticleConfig::kMaxParticles,
              target, "particle count out of range");
    // Only an upper bound is tested, so a negative size passes; a NaN fails, because it compares
    // false.
    fuzzCheck(c.startSize <= engine::ParticleConfig::kMaxParticleSize &&
                  c.finishSize <= engine::ParticleConfig::kMaxParticleSize &&
                  c.startSizeVariance <= engine::ParticleConfig::kMaxParticleSize &&
                  c.finishSizeVariance <= engine::ParticleConfig::kMaxParticleSize,
              target, "particle size out of range");
    // Negative infinity gets past the size test above; this list catches it for the start and
    // finish sizes.
    const float values[] = {
        c.duration,     c.life,          c.lifeVariance,       c.angle,
        c.speed,        c.gravity.x,     c.gravity.y,          c.startSize,
        c.finishSize,   c.emissionRate,  c.rotationStart,      c.rotationEnd,
        c.startColor.a, c.finishColor.a, c.radialAcceleration, c.tangentialAcceleration};
    for (float v : values)
        fuzzCheck(finite(v), target, "a number that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    const std::string xml(FuzzEnvironment::text(data, size));

    // The same text goes through three parsers in turn, whatever its shape; an empty result here
    // just leaves nothing to walk.
    for (const engine::ValueMap& entry :
         engine::PropertyList::parseArrayOfDictionaries(xml, "fuzz.xml")) {
        for (const auto& [key, value] : entry)
            readAll(value, 0);
    }
    for (const auto& [key, value] : engine::PropertyList::parseDictionary(xml, "fuzz.plist"))
        readAll(value, 0);

    engine::ParticleConfig config;
    // Text that makes no particle file stops here, after both general readers have had it.
    if (!config.parse(xml, "fuzz.plist"))
        return 0;
    checkConfig(config);
    if (!config.textureImageData.empty()) {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        // A failed decode is an accepted outcome. A decoded picture must hold four bytes a pixel,
        // so 2 by 3 pixels need 24 bytes; the casts come first so that the product is not computed
        // in int.
        if (engine::EmbeddedImage::decode(config.textureImageData, "fuzz.plist", image.get())) {
            fuzzCheck(
                image->getDataSize() == size_t(image->getWidth()) * size_t(image->getHeight()) * 4,
                "property list", "a picture whose pixels do not fill it");
        }
    }

    FuzzStage stage;
    engine::ParticleSystem* emitter = engine::ParticleSystem::createWithConfig(config);
    stage.scene()->addChild(emitter);
    emitter->setPosition(engine::Vec2(540, 960));
    for (int i = 0; i < 4; ++i) {
        // Four steps of a quarter second give one second of emitter time, with the particle cap
        // tested after each step, before the draw.
        emitter->updateParticles(0.25f);
        fuzzCheck(emitter->getParticleCount() <= size_t(config.maxParticles), "property list",
                  "more particles alive than the file allows");
        stage.draw();
    }
    return 0;
}
