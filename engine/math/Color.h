#pragma once

#include <cstdint>

namespace engine {

// An RGB colour, 0–255 per channel.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }

    static constexpr Color3B white() { return {255, 255, 255}; }
};

// An RGBA colour, 0–255 per channel.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// What a node shows of one channel (opacity, red, green or blue): its own value scaled by what its
// parent shows, truncated. Drawing and the values a node reports both go through this, from the
// root down, so that they never differ.
constexpr uint8_t cascadeChannel(uint8_t own, uint8_t parentShown) {
    return static_cast<uint8_t>(unsigned(own) * parentShown / 255);
}

constexpr Color3B cascadeColor(const Color3B& own, const Color3B& parentShown) {
    return Color3B(cascadeChannel(own.r, parentShown.r), cascadeChannel(own.g, parentShown.g),
                   cascadeChannel(own.b, parentShown.b));
}

}  // namespace engine
