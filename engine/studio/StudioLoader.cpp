/*
 * Turns studio JSON files into node trees, timelines and picture lists, working from a cache of
 * parsed files keyed by the name the caller gave. Files enter the cache through one function,
 * which checks them and reports their faults once, whether the text was parsed on the spot or
 * ahead of time by the prefetcher. Building a tree walks the cached document again and skips the
 * values that the check found unusable. One registry holds the node types, the cache and the names
 * of the files being parsed ahead; nothing here locks it, so these calls belong on one thread.
 */
#include "engine/studio/StudioLoader.h"

#include "engine/core/CostMeter.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/frame/PacedRelease.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioFaults.h"
#include "engine/studio/StudioFile.h"
#include "engine/studio/StudioPrefetcher.h"
#include "engine/studio/StudioTimeline.h"

namespace engine {

namespace {

using Kind = StudioMember::Kind;

// Deeper trees than this are cut off (a guard for the stack, not a design limit).
constexpr int kMaxDepth = 128;
// Content sizes past this many pixels a side are clamped (four times the largest picture).
constexpr float kMaxContentSize = 16384;

// Searched before a type's own members, so a type cannot give one of these names another kind.
// "children" is Any because the checker judges it separately, and "opacity" is narrowed there from
// any integer to 0..255.
const std::vector<StudioMember>& commonMembers() {
    static const std::vector<StudioMember> members = {
        {"type", Kind::String},        {"name", Kind::String},     {"tag", Kind::Integer},
        {"position", Kind::Pair},      {"anchor", Kind::Pair},     {"size", Kind::Pair},
        {"scale", Kind::NumberOrPair}, {"rotation", Kind::Number}, {"z", Kind::Integer},
        {"visible", Kind::Boolean},    {"opacity", Kind::Integer}, {"color", Kind::Color},
        {"children", Kind::Any},
    };
    return members;
}

// The three parts must name the same members: `create` reads them, `members` tells the checker
// which are known, and `pictures` reports what `create` would load, so that it can be fetched
// beforehand.
StudioNodeType spriteType() {
    StudioNodeType type;
    type.create = [](const JsonValue& object) -> Node* {
        Sprite* sprite = Sprite::create();
        if (object["picture"].isString())
            sprite->setTexture(object["picture"].asString());
        sprite->setFlippedX(object["flipX"].asBool(false));
        sprite->setFlippedY(object["flipY"].asBool(false));
        return sprite;
    };
    type.members = {{"picture", Kind::String}, {"flipX", Kind::Boolean}, {"flipY", Kind::Boolean}};
    type.pictures = [](const JsonValue& object, std::vector<std::string>* out) {
        if (object["picture"].isString())
            out->push_back(object["picture"].asString());
    };
    return type;
}

// It lists no members of its own, so the checker accepts the common ones alone on a "node".
StudioNodeType plainType() {
    StudioNodeType type;
    type.create = [](const JsonValue&) -> Node* { return Node::create(); };
    return type;
}

// The cache goes by the name as asked for, the prefetcher by full path; `aheadNames` leads from a
// finished path back to a cache key. One file asked for under two names gets two cache entries.
struct Registry {
    std::unordered_map<std::string, StudioNodeType> types;
    std::unordered_map<std::string, std::shared_ptr<const StudioFile>> cache;
    StudioPrefetcher ahead;
    std::unordered_map<std::string, std::string> aheadNames;  // full path → first name given

    Registry() { installBuiltIns(); }
    // Starts from an empty table, so this also serves as the reset that drops every type
    // registered later.
    void installBuiltIns() {
        types.clear();
        types["node"] = plainType();
        types["sprite"] = spriteType();
    }
};

// Made at the first call and never deleted, so it still exists for code that runs while statics
// are being destroyed.
Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

bool isByte(const JsonValue& v) {
    // The fallback -1 lies outside the range, so the value is refused whenever asInt answers with
    // its fallback.
    return v.isInteger() && v.asInt(-1) >= 0 && v.asInt(-1) <= 255;
}

// A number the nodes can use: JSON's range is wider than a float's.
bool isFiniteNumber(const JsonValue& v) {
    return v.isNumber() && std::isfinite(v.asFloat());
}

bool isPair(const JsonValue& v) {
    return v.isArray() && v.size() == 2 && isFiniteNumber(v[0]) && isFiniteNumber(v[1]);
}

// A whole number that fits the int a tag or z-order is.
bool isIntValue(const JsonValue& v) {
    // Compared as doubles, which hold both int limits exactly: 2147483647 passes and 2147483648 is
    // refused before asInt is asked to narrow it.
    return v.isInteger() && v.asDouble() >= std::numeric_limits<int>::min() &&
           v.asDouble() <= std::numeric_limits<int>::max();
}

// Reads two elements without looking at the shape, so the value must have passed as a pair first.
// It serves the report alone; applyCommon() does the clamping.
bool isSizeInRange(const JsonValue& v) {
    for (size_t i = 0; i < 2; ++i) {
        const float x = v[i].asFloat();
        if (x < 0 || x > kMaxContentSize)
            return false;
    }
    return true;
}

// How a member's value fits its kind: of the kind, of the kind's shape but with a number past
// what the member can hold (a float's range, an int's, 0..255), or of another type.
enum class Fit { Good, OutOfRange, WrongType };

Fit fitNumber(const JsonValue& v) {
    if (!v.isNumber())
        return Fit::WrongType;
    // 1e39 is a valid JSON number but lies past a float's largest value, about 3.4e38, so it is
    // reported as out of range and not as a wrong type.
    return std::isfinite(v.asFloat()) ? Fit::Good : Fit::OutOfRange;
}

Fit fitInteger(const JsonValue& v, double low, double high) {
    if (!v.isInteger())
        return Fit::WrongType;
    return v.asDouble() >= low && v.asDouble() <= high ? Fit::Good : Fit::OutOfRange;
}

// Every element of the array `v` of `count` elements fitted by `element`.
template <typename Element>
Fit fitArray(const JsonValue& v, size_t count, Element element) {
    if (!v.isArray() || v.size() != count)
        return Fit::WrongType;
    Fit fit = Fit::Good;
    for (size_t i = 0; i < count; ++i) {
        const Fit one = element(v[i]);
        if (one == Fit::WrongType)
            return Fit::WrongType;
        // The loop goes on after a number out of range because a wrong type further along outranks
        // it: as a colour, [300, 0, 0] is OutOfRange but [300, "x", 0] is WrongType.
        if (one == Fit::OutOfRange)
            fit = Fit::OutOfRange;
    }
    return fit;
}

// Takes the value alone, with the limits filled in, so that fitArray() can use it as its element
// test.
Fit fitByte(const JsonValue& v) {
    return fitInteger(v, 0, 255);
}

Fit fitKind(const JsonValue& v, Kind kind) {
    switch (kind) {
        case Kind::String:
            return v.isString() ? Fit::Good : Fit::WrongType;
        case Kind::Number:
            return fitNumber(v);
        case Kind::Integer:
            return fitInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        case Kind::Boolean:
            return v.isBool() ? Fit::Good : Fit::WrongType;
        case Kind::Pair:
            return fitArray(v, 2, fitNumber);
        case Kind::Color:
            return fitArray(v, 3, fitByte);
        case Kind::NumberOrPair:
            // An array is judged as a pair and anything else as a number, so 2 and [2, 3] fit
            // while [2] has the wrong type.
            return v.isArray() ? fitArray(v, 2, fitNumber) : fitNumber(v);
        case Kind::Any:
            return Fit::Good;
    }
    // Reached by a kind that has no case above; its values are refused.
    return Fit::WrongType;
}

bool hasKind(const JsonValue& v, Kind kind) {
    return fitKind(v, kind) == Fit::Good;
}

// The value as the log shows it: its JSON text, cut when long.
std::string shown(const JsonValue& v) {
    std::string text = v.dump();
    // 37 bytes and three dots make 40, so a text of 41 bytes or more comes out as long as the
    // longest one shown whole.
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// Checks the nodes of a file once, when it is read, so that loads stay quiet and fast.
class TreeChecker {
  public:
    // Keeps a reference and a pointer, so the registry and the fault list must outlive the
    // checker.
    TreeChecker(const Registry& r, StudioFaults* faults) : registry_(r), faults_(faults) {}

    // Goes through the tree depth first; `where` is the path that faults are reported under, such
    // as "root/menu/[2]". A node that is no object or lies too deep costs one fault, and nothing
    // below it is looked at.
    void check(const JsonValue& node, const std::string& where, int depth) {
        if (!node.isObject()) {
            fault(where + " is " + node.typeName() + ", not a node object; skipped");
            return;
        }
        // The root has depth 0, so depths 0 to 128 pass and 129 is cut. build() uses the same
        // bound, so what is reported as cut off is exactly what is not made.
        if (depth > kMaxDepth) {
            fault(where + " is nested deeper than " + std::to_string(kMaxDepth) + "; cut off");
            return;
        }
        const std::string type = node["type"].asString("node");
        auto found = registry_.types.find(type);
        if (found == registry_.types.end())
            fault(where + " has the unknown type \"" + type + "\"; loaded as a plain node");
        for (const std::string& key : node.keys()) {
            // With an unknown type only the common members are looked up. They are still checked,
            // since they will be applied to the plain node that takes its place.
            const StudioMember* member =
                lookup(key, found == registry_.types.end() ? nullptr : &found->second.members);
            const JsonValue value = node[key];
            if (!member) {
                // Members of a type that nobody makes here are not ours to judge.
                if (found != registry_.types.end())
                    fault(where + " has the unknown member \"" + key + "\"; ignored");
                continue;
            }
            // The member table calls opacity an Integer, but a node takes it as one byte: 300
            // would pass fitKind() and must be reported here, as applyCommon() will skip it.
            const Fit fit = key == "opacity" ? fitByte(value) : fitKind(value, member->kind);
            if (fit == Fit::WrongType) {
                fault(where + ": \"" + key + "\" has the wrong type (" + value.typeName() +
                      "); ignored");
            } else if (fit == Fit::OutOfRange) {
                fault(where + ": \"" + key + "\" is out of range (" + shown(value) + "); ignored");
            } else if (key == "size" && !isSizeInRange(value)) {
                fault(where + ": \"size\" is outside 0.." +
                      std::to_string(static_cast<int>(kMaxContentSize)) + "; clamped");
            }
        }
        const JsonValue children = node["children"];
        if (children.exists() && !children.isArray()) {
            fault(where + ": \"children\" is no array; ignored");
            return;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const JsonValue child = children[i];
            std::string path = where;
            path += '/';
            const std::string name = child["name"].asString();
            // A child without a name is shown by its index, counted from 0 among all its siblings:
            // the third child of the root becomes "root/[2]".
            if (name.empty()) {
                path += '[';
                path += std::to_string(i);
                path += ']';
            } else {
                path += name;
            }
            check(child, path, depth + 1);
        }
    }

  private:
    static const StudioMember* lookup(const std::string& key,
                                      const std::vector<StudioMember>* own) {
        for (const StudioMember& m : commonMembers()) {
            if (m.name == key)
                return &m;
        }
        if (own) {
            for (const StudioMember& m : *own) {
                if (m.name == key)
                    return &m;
            }
        }
        return nullptr;
    }
    void fault(std::string text) { faults_->add(std::move(text)); }

    const Registry& registry_;
    StudioFaults* faults_;
};

// Applies the members every node has; values of the wrong type were logged when the file was
// read and are skipped here.
void applyCommon(Node* node, const JsonValue& object, bool plain) {
    // A member that is missing or unusable leaves what the node had when it was made; the anchor
    // is the exception and gets set either way. The tests must agree with the checker's, or a
    // value would be dropped without a log line.
    if (object["name"].isString())
        node->setName(object["name"].asString());
    if (isIntValue(object["tag"]))
        node->setTag(object["tag"].asInt(Node::kInvalidTag));
    const JsonValue position = object["position"];
    if (isPair(position))
        node->setPosition(position[0].asFloat(), position[1].asFloat());
    const JsonValue anchor = object["anchor"];
    // Without a usable anchor, plain nodes get their corner (0, 0) and the other types their
    // centre (0.5, 0.5). This is why build() has to pass on whether the node is plain.
    if (isPair(anchor))
        node->setAnchorPoint(Vec2(anchor[0].asFloat(), anchor[1].asFloat()));
    else
        node->setAnchorPoint(plain ? Vec2(0, 0) : Vec2(0.5f, 0.5f));
    const JsonValue size = object["size"];
    // Each side is clamped separately: [-5, 20000] becomes 0 x 16384.
    if (isPair(size))
        node->setContentSize(Size(std::clamp(size[0].asFloat(), 0.0f, kMaxContentSize),
                                  std::clamp(size[1].asFloat(), 0.0f, kMaxContentSize)));
    const JsonValue scale = object["scale"];
    if (isFiniteNumber(scale))
        node->setScale(scale.asFloat());
    else if (isPair(scale))
        node->setScale(scale[0].asFloat(), scale[1].asFloat());
    if (isFiniteNumber(object["rotation"]))
        node->setRotation(object["rotation"].asFloat());
    if (object["visible"].isBool())
        node->setVisible(object["visible"].asBool());
    if (isByte(object["opacity"]))
        node->setOpacity(static_cast<uint8_t>(object["opacity"].asInt()));
    const JsonValue color = object["color"];
    // Taken whole or not at all: [255, 300, 0] leaves the node's colour alone, since casting 300
    // to a byte would give 44.
    if (hasKind(color, Kind::Color))
        node->setColor(Color3B(static_cast<uint8_t>(color[0].asInt()),
                               static_cast<uint8_t>(color[1].asInt()),
                               static_cast<uint8_t>(color[2].asInt())));
}

// A fresh autoreleased node for `object` and its children; null for what is no node object.
Node* build(const Registry& r, const JsonValue& object, int depth, StudioFaults* faults) {
    if (!object.isObject() || depth > kMaxDepth)
        return nullptr;
    const std::string type = object["type"].asString("node");
    Node* node = nullptr;
    bool plain = true;
    auto found = r.types.find(type);
    // A type that is unknown, or registered without a `create`, falls through to the plain node
    // below.
    if (found != r.types.end() && found->second.create) {
        node = found->second.create(object);
        plain = type == "node";
        // Whether `create` succeeds is known only now, so this fault is reported with each load,
        // unlike those the checker finds once.
        if (!node)
            faults->add("the \"" + type + "\" node \"" + object["name"].asString() +
                        "\" could not be made; using a plain node");
    }
    if (!node) {
        node = Node::create();
        plain = true;
    }
    applyCommon(node, object, plain);
    const JsonValue children = object["children"];
    // The array test keeps a "children" object from being walked by index as if it were a list.
    for (size_t i = 0; i < children.size() && children.isArray(); ++i) {
        const JsonValue childObject = children[i];
        // Null is a child that is no object or lies too deep; the checker has reported it, and its
        // siblings are still added. Without a usable "z" the child gets order 0.
        if (Node* child = build(r, childObject, depth + 1, faults))
            node->addChild(child, isIntValue(childObject["z"]) ? childObject["z"].asInt() : 0);
    }
    return node;
}

// Adds the pictures of `object` and its children to `out`, as build() would make them.
void listTree(const Registry& r, const JsonValue& object, int depth,
              std::vector<std::string>* out) {
    // The same stopping rule as in build(), so no picture is listed for a node that will not be
    // made.
    if (!object.isObject() || depth > kMaxDepth)
        return;
    auto found = r.types.find(object["type"].asString("node"));
    // A type that is unknown or has no `pictures` adds nothing itself, but its children are still
    // visited. Repeated names are left in for listPictures() to remove.
    if (found != r.types.end() && found->second.pictures)
        found->second.pictures(object, out);
    const JsonValue children = object["children"];
    for (size_t i = 0; i < children.size() && children.isArray(); ++i)
        listTree(r, children[i], depth + 1, out);
}

// Calls each type's `prepare` for the nodes that build() would make, parents before children;
// types without one are passed over.
void prepareTree(const Registry& r, const JsonValue& object, int depth) {
    if (!object.isObject() || depth > kMaxDepth)
        return;
    auto found = r.types.find(object["type"].asString("node"));
    if (found != r.types.end() && found->second.prepare)
        found->second.prepare(object);
    const JsonValue children = object["children"];
    for (size_t i = 0; i < children.size() && children.isArray(); ++i)
        prepareTree(r, children[i], depth + 1);
}

// A parsed text that the loader keeps: JSON of the donut-studio format, version 1, with a root
// node (what is not gets its log line from the loader's own read).
bool isStudioDocument(const JsonDocument& document) {
    // Repeats the tests of keep() without logging and must not accept more than keep() does: a
    // file passed here and refused there would be logged at once and again by its own load.
    const JsonValue top = document.root();
    return document.ok() && top.isObject() && top["format"].asString() == "donut-studio" &&
           top["version"].isInteger() && top["version"].asInt(0) == 1 && top["root"].isObject();
}

}  // namespace

// Tries the cache, then the prefetcher, then the disk. Failures are not cached, so a file that is
// missing or refused is looked for, and logged, again at each call.
std::shared_ptr<const StudioFile> StudioLoader::getFile(const std::string& file) {
    Registry& r = registry();
    if (auto cached = r.cache.find(file); cached != r.cache.end())
        return cached->second;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOG_WARN("studio file not found: \"%s\"; using an empty node", file.c_str());
        return nullptr;
    }
    // One the worker is parsing now is waited for; one still queued, or one it could not read or
    // parse, is read here, saying what is wrong.
    r.aheadNames.erase(path);
    JsonDocument ahead;
    // Any other answer falls through to an ordinary read, so a failure ahead of time never decides
    // the result by itself.
    if (r.ahead.take(path, &ahead) == StudioPrefetcher::Taken::Decoded)
        return keep(file, path, std::move(ahead));

    std::string text;
    if (!FileUtils::readFile(path, &text, AssetLimits::kStudioBytes))
        return nullptr;  // readFile has logged why
    return keep(file, path, JsonDocument::parse(text));
}

// The one way into the cache. A document that is no JSON, has the wrong format or version, or
// lacks a root object gets one log line and null; faults further inside are reported, and the file
// is kept all the same.
std::shared_ptr<const StudioFile> StudioLoader::keep(const std::string& file, std::string path,
                                                     JsonDocument document) {
    Registry& r = registry();
    auto parsed = std::make_shared<StudioFile>();
    parsed->path = std::move(path);
    parsed->document = std::move(document);
    // Taken from the stored document, because the parameter has been moved from by now.
    const JsonValue top = parsed->document.root();
    const char* name = file.c_str();
    if (!parsed->document.ok()) {
        ENGINE_LOG_WARN("studio \"%s\" is not JSON (%s); using an empty node", name,
                        parsed->document.error().c_str());
        return nullptr;
    }
    if (!top.isObject() || top["format"].asString() != "donut-studio" ||
        top["version"].asInt(0) != 1 || !top["version"].isInteger()) {
        ENGINE_LOG_WARN("studio \"%s\" is no donut-studio file of version 1; using an empty node",
                        name);
        return nullptr;
    }
    if (!top["root"].isObject()) {
        ENGINE_LOG_WARN("studio \"%s\" has no \"root\" node; using an empty node", name);
        return nullptr;
    }
    // Every fault of the file from here on goes to one report: a few lines, then a count.
    StudioFaults faults(file);
    for (const std::string& key : top.keys()) {
        if (key != "format" && key != "version" && key != "designSize" && key != "root" &&
            key != "timeline")
            faults.add("unknown member \"" + key + "\"; ignored");
    }
    const JsonValue design = top["designSize"];
    // Both sides must be above 0: [0, 500] is reported and leaves the 680 x 1024 that StudioFile
    // starts with. A missing member does the same without a fault.
    if (isPair(design) && design[0].asDouble() > 0 && design[1].asDouble() > 0)
        parsed->designSize = Size(design[0].asFloat(), design[1].asFloat());
    else if (design.exists())
        faults.add("\"designSize\" must be [w, h] above 0; using 680 x 1024");

    TreeChecker checker(r, &faults);
    checker.check(top["root"], "root", 0);

    // A timeline object is made in both cases, since listPictures() goes through its tracks
    // without a null test.
    if (top.has("timeline"))
        parsed->timeline = std::make_shared<const StudioTimelineData>(
            StudioTimelineData::parse(top["timeline"], &faults));
    else
        parsed->timeline = std::make_shared<const StudioTimelineData>();
    faults.report();
    // Reached by accepted files alone; later calls under this name get the same object and log no
    // faults.
    r.cache[file] = parsed;
    return parsed;
}

// Gives a node in every case: an empty one stands in when the file is missing or refused.
Node* StudioLoader::load(const std::string& file) {
    CostMeter::Scope cost(CostMeter::Kind::Studio);
    Node* root = nullptr;
    std::shared_ptr<const StudioFile> parsed = getFile(file);
    if (parsed) {
        const JsonValue rootObject = parsed->document.root()["root"];
        // Collects what goes wrong while nodes are being made; its destructor logs that at the end
        // of this block.
        StudioFaults faults(file);
        root = build(registry(), rootObject, 0, &faults);
        // The design size stands in where the root names no size of its own.
        if (root && !rootObject.has("size"))
            root->setContentSize(parsed->designSize);
        // build() hands "z" to addChild for children, but the root has no parent yet, so its order
        // is set here.
        if (root && isIntValue(rootObject["z"]))
            root->setLocalZOrder(rootObject["z"].asInt());
    }
    if (!root)
        root = Node::create();
    // Lookups by name in the tree can then say which file lacks a node.
    root->setSourceFile(file);
    return root;
}

Action* StudioLoader::createTimeline(const std::string& file, bool loop) {
    CostMeter::Scope cost(CostMeter::Kind::Studio);
    std::shared_ptr<const StudioFile> parsed = getFile(file);
    // A missing or refused file passes null here, while a file without a "timeline" passes an
    // empty one.
    return StudioTimeline::create(parsed ? parsed->timeline : nullptr, loop);
}

Size StudioLoader::getDesignSize(const std::string& file) {
    std::shared_ptr<const StudioFile> parsed = getFile(file);
    // The same default as in StudioFile and in the fault text of keep(); the three have to change
    // together.
    return parsed ? parsed->designSize : Size(680, 1024);
}

// Reads and caches each file that is not cached yet, then gathers the pictures of its nodes and of
// its timeline's picture keys. Files that cannot be used are skipped.
std::vector<std::string> StudioLoader::listPictures(const std::vector<std::string>& files) {
    CostMeter::Scope cost(CostMeter::Kind::Studio);
    std::vector<std::string> found;
    for (const std::string& file : files) {
        std::shared_ptr<const StudioFile> parsed = getFile(file);
        if (!parsed)
            continue;
        listTree(registry(), parsed->document.root()["root"], 0, &found);
        // Asked ahead of the screen, too: what its nodes will need is got ready now.
        prepareTree(registry(), parsed->document.root()["root"], 0);
        for (const StudioTimelineData::Track& track : parsed->timeline->tracks) {
            if (track.property != StudioTimelineData::Property::Picture)
                continue;
            for (const StudioTimelineData::Key& key : track.keys)
                found.push_back(key.picture);
        }
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (std::string& name : found) {
        // Keeps the first of each name, in the order found: a, b, "", a gives a, b. The set takes
        // a copy, so the name can be moved into the result afterwards.
        if (!name.empty() && seen.insert(name).second)
            names.push_back(std::move(name));
    }
    return names;
}

void StudioLoader::parseAhead(const std::vector<std::string>& files) {
    Registry& r = registry();
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        if (r.cache.count(file))
            continue;
        // A file found nowhere is left to its load, which says so.
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty())
            continue;
        // When two names lead to one path, emplace keeps the first; the file is then cached under
        // that name, and the second name is read by its own load.
        r.aheadNames.emplace(path, file);
        paths.push_back(std::move(path));
    }
    r.ahead.add(paths);
    // The hook moves finished documents into the cache frame by frame; keepParsedAhead() removes
    // it once nothing is pending.
    if (!paths.empty())
        Director::getInstance()->addFrameHook(kAheadHookKey, [](float) { keepParsedAhead(); });
}

size_t StudioLoader::keepParsedAhead(size_t budget) {
    CostMeter::Scope cost(CostMeter::Kind::Studio);
    Registry& r = registry();
    size_t kept = 0;
    std::string path;
    JsonDocument parsed;
    // The budget is tested first, so that no document is taken out of the prefetcher and then
    // lost. Only kept files count: with a budget of 2, a dropped document followed by two good
    // ones still gives two.
    while (kept < budget && r.ahead.takeDecoded(&path, &parsed)) {
        auto named = r.aheadNames.find(path);
        // The name is gone when, for instance, getFile() has asked for this path meanwhile; the
        // document is then not needed.
        if (named == r.aheadNames.end())
            continue;
        // Moved out before the erase, which destroys the entry.
        const std::string file = std::move(named->second);
        r.aheadNames.erase(named);
        // A file loaded meanwhile is kept already; one the loader would refuse is read again by
        // its load, which logs why.
        if (r.cache.count(file) || !isStudioDocument(parsed))
            continue;
        // What its nodes will need (a label's font) is got ready now, long before they are made.
        if (std::shared_ptr<const StudioFile> made = keep(file, path, std::move(parsed)))
            prepareTree(r, made->document.root()["root"], 0);
        ++kept;
    }
    if (r.ahead.pendingCount() == 0)
        Director::getInstance()->removeFrameHook(kAheadHookKey);
    return kept;
}

size_t StudioLoader::aheadCount() {
    return registry().ahead.pendingCount();
}

// Waits for the parsing alone; the results reach the cache through keepParsedAhead() or getFile().
void StudioLoader::waitAheadIdle() {
    registry().ahead.waitIdle();
}

// Replaces a type of the same name, built-in ones included. Register before the first load: cached
// files were checked against the types known then and are not checked again, though build() does
// look the type up afresh.
void StudioLoader::registerNodeType(const std::string& type, StudioNodeType nodeType) {
    registry().types[type] = std::move(nodeType);
}

bool StudioLoader::isNodeTypeRegistered(const std::string& type) {
    return registry().types.count(type) != 0;
}

void StudioLoader::resetNodeTypes() {
    registry().installBuiltIns();
}

// Files that a caller still holds stay alive until it lets go. The frame hook is left installed;
// its next call removes it if nothing is pending.
void StudioLoader::clearCache() {
    registry().cache.clear();
    registry().ahead.clear();
    registry().aheadNames.clear();
}

size_t StudioLoader::cachedFileCount() {
    return registry().cache.size();
}

bool StudioLoader::isCached(const std::string& file) {
    return registry().cache.count(file) != 0;
}

size_t StudioLoader::purgeUnused() {
    // Parsed files are let go of over the next frames: a screen's worth in one frame made it slow.
    const size_t removed = std::erase_if(registry().cache, [](const auto& entry) {
        // A count of 1 means that the cache is the sole owner; a higher one means that someone
        // still uses the file.
        if (entry.second.use_count() != 1)
            return false;
        // Handed over before erase_if drops the entry, which would otherwise be the last owner and
        // free the whole document here.
        PacedRelease::add(entry.second, 0);
        return true;
    });
    if (removed > 0)
        ENGINE_LOG_DEBUG("studio cache: %zu unused files dropped", removed);
    return removed;
}

// Ties purgeUnused() to the director's purge; until this is called, nothing here drops unused
// files by itself.
void StudioLoader::installPurgeHook() {
    Director::getInstance()->addPurgeHook(kPurgeHookKey, [] { purgeUnused(); });
}

namespace {
// Back to the parsed files of none and the built-in node types only.
const ResetRegistry::Entry kReset(ResetStage::Services, "StudioLoader", [] {
    StudioLoader::clearCache();
    StudioLoader::resetNodeTypes();
});
}  // namespace

}  // namespace engine
