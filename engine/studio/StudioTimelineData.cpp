/*
 * Turns the JSON of a studio timeline into plain data, and shapes progress between key frames.
 * Parsing walks the tracks and then their key frames, handing each key to small helpers that check
 * and convert in one go and return false on bad input. A bad key, track or setting is dropped or
 * defaulted with a fault noted, and reading goes on with the rest. Keys leave here sorted by
 * frame, and the last one kept sets the length when the file gives no usable one.
 */
#include "engine/studio/StudioTimelineData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/studio/StudioFaults.h"

namespace engine {

namespace {

using Property = StudioTimelineData::Property;
using Ease = StudioTimelineData::Ease;

// The match is exact, case included. `*out` is left alone when the name is unknown, and the caller
// then skips the whole track.
bool parseProperty(const std::string& name, Property* out) {
    static const std::pair<const char*, Property> names[] = {
        {"position", Property::Position}, {"scale", Property::Scale},
        {"rotation", Property::Rotation}, {"opacity", Property::Opacity},
        {"color", Property::Color},       {"visible", Property::Visible},
        {"picture", Property::Picture},
    };
    for (const auto& [text, property] : names) {
        if (name == text) {
            *out = property;
            return true;
        }
    }
    return false;
}

// A missing ease is fine and means linear, but an unknown one returns false, which costs the key
// frame rather than falling back to linear.
bool parseEase(const JsonValue& v, Ease* out) {
    if (!v.exists()) {
        *out = Ease::Linear;
        return true;
    }
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},       {"easeIn", Ease::EaseIn}, {"easeOut", Ease::EaseOut},
        {"easeInOut", Ease::EaseInOut}, {"step", Ease::Step},
    };
    const std::string text = v.asString();
    for (const auto& [name, ease] : names) {
        if (text == name) {
            *out = ease;
            return true;
        }
    }
    return false;
}

// A number that fits a float: JSON's range is wider.
bool isFloat(const JsonValue& v) {
    return v.isNumber() && std::isfinite(v.asFloat());
}

// Demands exactly `count` numbers. A failure part-way leaves the earlier entries of `out` written,
// so callers must throw the key away on false, as parse does.
bool numbers(const JsonValue& v, size_t count, float* out) {
    if (!v.isArray() || v.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!isFloat(v[i]))
            return false;
        out[i] = v[i].asFloat();
    }
    return true;
}

bool byteValue(const JsonValue& v, float* out) {
    // The fallback of -1 falls in the rejected range, so a value that cannot be read as an int
    // fails along with the negatives.
    if (!v.isInteger() || v.asInt(-1) < 0 || v.asInt(-1) > 255)
        return false;
    *out = static_cast<float>(v.asInt());
    return true;
}

// Reads a key frame's value for `property`; false when it is of the wrong kind.
bool parseValue(Property property, const JsonValue& v, StudioTimelineData::Key* key) {
    switch (property) {
        case Property::Position:
            return numbers(v, 2, key->value);
        case Property::Scale:
            // A single number scales both axes alike: 1.5 is stored as (1.5, 1.5). Otherwise a
            // pair is required.
            if (v.isNumber() && std::isfinite(v.asFloat())) {
                key->value[0] = key->value[1] = v.asFloat();
                return true;
            }
            return numbers(v, 2, key->value);
        case Property::Rotation:
            // The value is stored before its kind is checked here and for the flag and picture
            // below; that does no harm because a false result discards the key.
            key->value[0] = v.asFloat();
            return v.isNumber() && std::isfinite(key->value[0]);
        case Property::Opacity:
            return byteValue(v, &key->value[0]);
        case Property::Color:
            return v.isArray() && v.size() == 3 && byteValue(v[0], &key->value[0]) &&
                   byteValue(v[1], &key->value[1]) && byteValue(v[2], &key->value[2]);
        case Property::Visible:
            key->flag = v.asBool();
            return v.isBool();
        case Property::Picture:
            key->picture = v.asString();
            return v.isString();
    }
    return false;
}

}  // namespace

// Clamping first keeps progress outside 0..1 from overshooting the curves. At t = 0.5, EaseIn
// gives 0.25 and EaseOut 0.75.
float StudioTimelineData::shape(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return t * (2 - t);
        case Ease::EaseInOut:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125, t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::Step:
            // Progress stays 0 even at t = 1, so a step never blends towards the next key; the new
            // value shows only once that key itself is used.
            return 0;
    }
    return t;
}

StudioTimelineData StudioTimelineData::parse(const JsonValue& timeline, StudioFaults* faults) {
    StudioTimelineData data;
    if (!timeline.isObject()) {
        faults->add(std::string("\"timeline\" is ") + timeline.typeName() +
                    ", not an object; ignored");
        // The caller still gets usable data: 60 fps, length 0 and no tracks.
        return data;
    }
    const JsonValue fps = timeline["fps"];
    if (fps.exists()) {
        if (isFloat(fps) && fps.asFloat() > 0)
            data.fps = fps.asFloat();
        else
            faults->add("timeline \"fps\" must be a positive number; using 60");
    }

    float lastKey = 0;
    const JsonValue tracks = timeline["tracks"];
    if (tracks.exists() && !tracks.isArray())
        faults->add("timeline \"tracks\" is no array; ignored");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const JsonValue t = tracks[i];
        Track track;
        if (!t.isObject() || !t["path"].isString() ||
            !parseProperty(t["property"].asString(), &track.property)) {
            // The fault names the track by its index, since the path itself may be what is
            // missing.
            faults->add("timeline track " + std::to_string(i) +
                        " needs a \"path\" string and a known \"property\"; skipped");
            continue;
        }
        track.path = t["path"].asString();
        const std::string named = "track \"" + track.path + "\" " + t["property"].asString();
        const JsonValue frames = t["frames"];
        for (size_t k = 0; k < frames.size(); ++k) {
            const JsonValue f = frames[k];
            Key key;
            // The checks run in order and stop at the first failure. The track's property decides
            // which kind of value is accepted, so it has to be parsed before the keys.
            const bool good = f.isObject() && isFloat(f["frame"]) && f["frame"].asDouble() >= 0 &&
                              parseValue(track.property, f["value"], &key) &&
                              parseEase(f["ease"], &key.ease);
            if (!good) {
                faults->add("key frame " + std::to_string(k) + " of " + named +
                            " is malformed; skipped");
                continue;
            }
            key.frame = f["frame"].asFloat();
            track.keys.push_back(std::move(key));
        }
        // Upholds the rule that a stored track has at least one key, which the back() call below
        // also relies on.
        if (track.keys.empty()) {
            faults->add(named + " has no key frames; skipped");
            continue;
        }
        // Files may list keys in any order. The stable sort keeps keys on the same frame in file
        // order, so their sequence stays predictable.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Key& a, const Key& b) { return a.frame < b.frame; });
        // Must follow the sort, when back() is the latest key. Skipped tracks never get here, so
        // they cannot stretch the timeline.
        lastKey = std::max(lastKey, track.keys.back().frame);
        data.tracks.push_back(std::move(track));
    }

    data.length = lastKey;
    const JsonValue length = timeline["length"];
    if (length.exists()) {
        if (isFloat(length) && length.asDouble() >= 0) {
            // An explicit length wins even when it is shorter than the last key: length 30 with a
            // key at 60 stays 30.
            data.length = length.asFloat();
        } else {
            char last[32];
            // %g writes 60 as "60", where std::to_string would give "60.000000".
            std::snprintf(last, sizeof last, "%g", static_cast<double>(lastKey));
            faults->add(
                std::string("timeline \"length\" must be a number of frames >= 0; using the last "
                            "key frame (") +
                last + ")");
        }
    }
    return data;
}

}  // namespace engine
