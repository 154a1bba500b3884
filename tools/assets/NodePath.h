// Node paths of the studio format: names from the root's children down, joined by "/", each name
// optionally followed by "#" and a tag ("zhuangshi/jiang#3"); the first match in children order
// wins and "" is the root itself.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace assets {

class NodePath {
  public:
    struct Step {
        std::string name;
        std::optional<int> tag;  // empty: any tag
    };

    // Result of looking a path up in a studio node tree.
    struct Lookup {
        const nlohmann::json* node = nullptr;  // the node found, or null
        size_t failedStep = 0;                 // the first step that found nothing
        std::vector<int>
            tagsOfName;          // when a tagged step failed: tags of the siblings of that name
        std::string parentPath;  // path of the node under which the failed step searched
    };

    // Parses a path; returns false (and leaves steps empty) when a tag is not an integer.
    static bool parse(const std::string& text, std::vector<Step>* steps);

    // Finds the node at text under root (a studio node object). A path that does not parse finds
    // nothing.
    static Lookup find(const nlohmann::json& root, const std::string& text);

    // The name of a studio node object, "" when it has none or a wrong one.
    static std::string nameOf(const nlohmann::json& node);
    // The tag of a studio node object, -1 when it has none or a wrong one.
    static int tagOf(const nlohmann::json& node);
};

}  // namespace assets
