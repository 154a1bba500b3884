#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace engine {

class StudioFaults;

// The timeline of a studio file as read from it: frames per second, length in frames and one
// track of key frames per node and property. Shared, unchanged, by every action made from it.
struct StudioTimelineData {
    enum class Property { Position, Scale, Rotation, Opacity, Color, Visible, Picture };
    enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Step };

    struct Key {
        float frame = 0;
        float value[3] = {0, 0, 0};  // numbers of the value (x, y / sx, sy / degrees / r, g, b)
        bool flag = false;           // "visible"
        std::string picture;         // "picture"
        Ease ease = Ease::Linear;
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by frame, at least one
    };

    float fps = 60;
    float length = 0;  // frames
    std::vector<Track> tracks;

    // Reads a "timeline" object; what is malformed is skipped and added to `faults` (the file's,
    // logged together with the faults of its nodes).
    static StudioTimelineData parse(const JsonValue& timeline, StudioFaults* faults);
    // The shaped progress (0..1) of an ease at progress t (0..1).
    static float shape(Ease ease, float t);
};

}  // namespace engine
