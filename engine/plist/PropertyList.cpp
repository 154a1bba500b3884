/*
 * Turns property-list XML into PlistValue trees. The read methods load a file and hand its text to
 * the parse methods; these go through parseRoot, which parses the XML, finds the root value with
 * rootValue and lets convert walk it recursively. Faults inside the tree are patched over where
 * they occur and only the first is logged, while broken XML, a missing root or a root of the wrong
 * kind yields an empty result.
 */
#include "engine/plist/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than this is treated as a broken file rather than risking the stack.
constexpr int kMaxDepth = 64;

// Converts one value element; `problem` collects the first fault found (for the one log line).
PlistValue convert(const pugi::xml_node& node, int depth, std::string* problem) {
    // The root has depth 0, so values down to depth 64 are converted; a deeper one becomes a None
    // value and the rest of the tree is kept.
    if (depth > kMaxDepth) {
        if (problem->empty())
            *problem = "nested too deeply";
        return PlistValue();
    }
    const char* name = node.name();
    // Dates and data stay the text as written; nothing is decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0)
        return PlistValue::fromString(node.child_value());
    if (std::strcmp(name, "integer") == 0) {
        const char* text = node.child_value();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would spoil a
        // good number.
        errno = 0;
        const long long v = std::strtoll(text, &end, 10);
        // Trailing text is accepted: "12abc" gives 12. "abc" or 99999999999999999999 counts as bad
        // and becomes 0, which keeps its key or its place in the array.
        if (end == text || errno == ERANGE) {
            if (problem->empty())
                *problem = std::string("bad integer \"") + text + "\"";
            return PlistValue::fromInteger(0);
        }
        return PlistValue::fromInteger(v);
    }
    if (std::strcmp(name, "real") == 0) {
        const char* text = node.child_value();
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end == text) {
            if (problem->empty())
                *problem = std::string("bad real \"") + text + "\"";
            return PlistValue::fromReal(0);
        }
        return PlistValue::fromReal(v);
    }
    if (std::strcmp(name, "true") == 0)
        return PlistValue::fromBool(true);
    if (std::strcmp(name, "false") == 0)
        return PlistValue::fromBool(false);
    if (std::strcmp(name, "array") == 0) {
        PlistValue::Array items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                items.push_back(convert(child, depth + 1, problem));
        }
        return PlistValue::fromArray(std::move(items));
    }
    if (std::strcmp(name, "dict") == 0) {
        PlistValue::Dictionary members;
        // Pairs each key with the element after it. Given key a, key b and the integer 1 in a row,
        // a is reported as having no value and the result is b = 1.
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey && problem->empty())
                    *problem = "key \"" + key + "\" has no value";
                key = child.child_value();
                haveKey = true;
                continue;
            }
            // Dropped without being converted, so faults inside it are not looked for.
            if (!haveKey) {
                if (problem->empty())
                    *problem = std::string("<") + child.name() + "> without a key";
                continue;
            }
            // A repeated key keeps its last value. An unknown element still makes an entry,
            // holding a None value.
            members[key] = convert(child, depth + 1, problem);
            haveKey = false;
        }
        // A key at the very end has no later key to reveal it, so it is checked here.
        if (haveKey && problem->empty())
            *problem = "key \"" + key + "\" has no value";
        return PlistValue::fromDictionary(std::move(members));
    }
    if (problem->empty())
        *problem = std::string("unknown element <") + name + ">";
    return PlistValue();
}

// The root value element of a property-list text, or an empty node with `error` set.
pugi::xml_node rootValue(const pugi::xml_document& doc, std::string* error) {
    pugi::xml_node top = doc.document_element();
    if (!top) {
        *error = "no root element";
        return {};
    }
    if (std::strcmp(top.name(), "plist") != 0)
        return top;  // a bare <dict> or <array> is accepted as well
    // The first element is the root value; further ones are ignored without a log line.
    for (pugi::xml_node child : top.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    *error = "empty <plist>";
    return {};
}

// Parses `xml` and returns its root value, or a None value after one log line.
PlistValue parseRoot(std::string_view xml, const std::string& origin, PlistValue::Type wanted) {
    // Nodes point into this document, so it has to outlive `root`. The converted values copy their
    // text and do not need it.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        ENGINE_LOG_WARN("property list \"%s\": %s at byte %td; using an empty one", origin.c_str(),
                        parsed.description(), parsed.offset);
        return PlistValue();
    }
    std::string error;
    pugi::xml_node root = rootValue(doc, &error);
    if (!root) {
        ENGINE_LOG_WARN("property list \"%s\": %s; using an empty one", origin.c_str(),
                        error.c_str());
        return PlistValue();
    }
    // `error` is still empty here, since rootValue sets it only when it finds no root; convert
    // reuses it for its first fault.
    PlistValue value = convert(root, 0, &error);
    // Tested before the fault is logged, so a root of the wrong kind gives one line, not two.
    if (value.getType() != wanted) {
        ENGINE_LOG_WARN("property list \"%s\": the root is <%s>, not <%s>; using an empty one",
                        origin.c_str(), root.name(),
                        wanted == PlistValue::Type::Array ? "array" : "dict");
        return PlistValue();
    }
    if (!error.empty())
        ENGINE_LOG_WARN("property list \"%s\": %s (ignored)", origin.c_str(), error.c_str());
    return value;
}

}  // namespace

std::vector<ValueMap> PropertyList::parseArrayOfDictionaries(std::string_view xml,
                                                             const std::string& origin) {
    // After a failure this is a None value whose asArray is empty, so the loop below does not run.
    const PlistValue root = parseRoot(xml, origin, PlistValue::Type::Array);
    std::vector<ValueMap> out;
    bool skipped = false;
    for (const PlistValue& item : root.asArray()) {
        if (item.getType() == PlistValue::Type::Dictionary)
            out.push_back(item.asDictionary());
        else
            skipped = true;
    }
    if (skipped)
        ENGINE_LOG_WARN("property list \"%s\": array elements that are no <dict> were skipped",
                        origin.c_str());
    return out;
}

ValueMap PropertyList::parseDictionary(std::string_view xml, const std::string& origin) {
    // The dictionary is copied into the result before the temporary value that owns it is
    // destroyed; returning a reference instead would leave it dangling.
    return parseRoot(xml, origin, PlistValue::Type::Dictionary).asDictionary();
}

std::vector<ValueMap> PropertyList::readArrayOfDictionaries(const std::string& file) {
    CostMeter::Scope cost(CostMeter::Kind::Data);
    std::string text;
    if (!FileUtils::getInstance()->getContents(file, &text, AssetLimits::kPropertyListBytes))
        return {};
    return parseArrayOfDictionaries(text, file);
}

ValueMap PropertyList::readDictionary(const std::string& file) {
    CostMeter::Scope cost(CostMeter::Kind::Data);
    std::string text;
    if (!FileUtils::getInstance()->getContents(file, &text, AssetLimits::kPropertyListBytes))
        return {};
    return parseDictionary(text, file);
}

}  // namespace engine
