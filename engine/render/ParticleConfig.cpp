/*
 * Turns the XML of a particle property list into the fields of a ParticleConfig. parse() first
 * flattens the dictionary into a map from key to text, then reads the fields through small lambdas
 * that supply defaults, reject numbers that are not finite and, where asked, clamp to a range.
 * Their notes gather in one string that is logged at the end. A failed parse returns before any
 * field is written.
 */
#include "engine/render/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"

namespace engine {

bool ParticleConfig::parse(const std::string& xml, const std::string& source) {
    CostMeter::Scope cost(CostMeter::Kind::Data);
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    // pugixml returns an empty node for a missing child, so the chained calls need no checks
    // between them.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!ok || !dict) {
        ENGINE_LOG_WARN("particles: \"%s\" is not a property list with a dictionary",
                        source.c_str());
        return false;
    }
    // key → text of the value (numbers and strings alike; booleans as "1" / "0").
    std::unordered_map<std::string, std::string> values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings that take turns, so the value is the node right after its
        // key. A key given twice keeps its last value.
        pugi::xml_node value = key.next_sibling();
        if (!value)
            break;
        const char* type = value.name();
        const bool isTrue = std::strcmp(type, "true") == 0;
        const bool isFalse = std::strcmp(type, "false") == 0;
        std::string text(isTrue ? "1" : isFalse ? "0" : value.text().get());
        values[std::string(key.text().get())] = std::move(text);
    }
    // Values out of range are brought into it and named in one log line for the file.
    std::string clamped;
    // Adds an entry such as "maxParticles 20000 -> 10000"; snprintf cuts off an entry too long for
    // the buffer.
    auto note = [&](const char* k, const std::string& was, float now) {
        char text[160];
        std::snprintf(text, sizeof text, "%s%s %s -> %g", clamped.empty() ? "" : ", ", k,
                      was.c_str(), static_cast<double>(now));
        clamped += text;
    };
    // A missing or empty value takes the fallback silently. Text that does not start with a number
    // reads as 0, while a number too large for a float becomes infinite and falls back with a
    // note.
    auto num = [&](const char* k, float fallback) {
        auto it = values.find(k);
        if (it == values.end() || it->second.empty())
            return fallback;
        const float v = std::strtof(it->second.c_str(), nullptr);
        if (std::isfinite(v))
            return v;
        note(k, it->second, fallback);
        return fallback;
    };
    // The fallback passes through the same check as a value from the file. A start size of 5000
    // becomes 4096.
    auto bounded = [&](const char* k, float fallback, float low, float high) {
        const float v = num(k, fallback);
        if (v >= low && v <= high)
            return v;
        const float now = std::clamp(v, low, high);
        auto it = values.find(k);
        note(k, it == values.end() ? std::string("(default)") : it->second, now);
        return now;
    };
    // Builds keys such as startColorRed from the prefix. The channels are not clamped here;
    // ParticleSystem::emitOne() does that after adding the variance.
    auto color = [&](const char* prefix, Color4F fallback) {
        char key[64];
        auto part = [&](const char* channel, float value) {
            std::snprintf(key, sizeof key, "%s%s", prefix, channel);
            return num(key, value);
        };
        Color4F c;
        c.r = part("Red", fallback.r);
        c.g = part("Green", fallback.g);
        c.b = part("Blue", fallback.b);
        c.a = part("Alpha", fallback.a);
        return c;
    };
    if (num("emitterType", 0) != 0)
        ENGINE_LOG_INFO("particles: \"%s\" is a radius-mode emitter; shown in gravity mode",
                        source.c_str());
    // Clamping comes before the cast, since converting a float beyond the range of int is
    // undefined. The cast drops any fraction.
    maxParticles = int(bounded("maxParticles", 0, 0, float(kMaxParticles)));
    duration = num("duration", -1);
    life = num("particleLifespan", 1);
    lifeVariance = num("particleLifespanVariance", 0);
    angle = num("angle", 90);
    angleVariance = num("angleVariance", 0);
    speed = num("speed", 0);
    speedVariance = num("speedVariance", 0);
    gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    sourcePositionVariance =
        Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    radialAcceleration = num("radialAcceleration", 0);
    radialAccelerationVariance = num("radialAccelVariance", 0);
    tangentialAcceleration = num("tangentialAcceleration", 0);
    tangentialAccelerationVariance = num("tangentialAccelVariance", 0);
    startSize = bounded("startParticleSize", 10, -kMaxParticleSize, kMaxParticleSize);
    startSizeVariance =
        bounded("startParticleSizeVariance", 0, -kMaxParticleSize, kMaxParticleSize);
    // The range reaches below 0 so that the default of -1 passes: emitOne() gives a size change
    // only for a finish size of 0 or more.
    finishSize = bounded("finishParticleSize", -1, -kMaxParticleSize, kMaxParticleSize);
    finishSizeVariance =
        bounded("finishParticleSizeVariance", 0, -kMaxParticleSize, kMaxParticleSize);
    startColor = color("startColor", Color4F{});
    startColorVariance = color("startColorVariance", Color4F{0, 0, 0, 0});
    // With the opaque white start above, a file that names no colours gives white particles that
    // fade out.
    finishColor = color("finishColor", Color4F{1, 1, 1, 0});
    finishColorVariance = color("finishColorVariance", Color4F{0, 0, 0, 0});
    rotationStart = num("rotationStart", 0);
    rotationStartVariance = num("rotationStartVariance", 0);
    rotationEnd = num("rotationEnd", 0);
    rotationEndVariance = num("rotationEndVariance", 0);
    auto tex = values.find("textureFileName");
    textureFileName = tex == values.end() ? "" : tex->second;
    auto data = values.find("textureImageData");
    textureImageData = data == values.end() ? "" : data->second;
    blendSource = int(bounded("blendFuncSource", 770, 0, 65535));
    blendDestination = int(bounded("blendFuncDestination", 771, 0, 65535));
    // At this rate the number alive settles at about maxParticles: 200 particles living 4 seconds
    // make 50 a second. A life of 0 cannot be divided by, so the count itself is then the rate.
    emissionRate = life > 0 ? float(maxParticles) / life : float(maxParticles);
    if (!clamped.empty())
        ENGINE_LOG_WARN("particles: \"%s\" has values out of range, clamped: %s", source.c_str(),
                        clamped.c_str());
    return true;
}

}  // namespace engine
