/*
 * Splits a path such as "zhuangshi/jiang#3" into steps and walks a studio JSON tree with them,
 * going down one level of children per step. Each step commits to the first child that fits; if a
 * deeper step then fails, later siblings are not tried. A failed lookup keeps the step, the path
 * walked so far and the tags seen, from which the caller can build its message.
 */
#include "tools/assets/NodePath.h"

#include <charconv>

namespace assets {

bool NodePath::parse(const std::string& text, std::vector<Step>* steps) {
    steps->clear();
    if (text.empty()) {
        return true;
    }
    size_t start = 0;
    // The comparison includes the end of the text, so "a/" gives a second step with an empty name.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string part = text.substr(start, end - start);
        Step step;
        const size_t hash = part.find('#');
        if (hash == std::string::npos) {
            step.name = part;
        } else {
            step.name = part.substr(0, hash);
            const std::string tagText = part.substr(hash + 1);
            int tag = 0;
            const char* first = tagText.data();
            const char* last = first + tagText.size();
            // The whole text after the first "#" must be one integer that fits an int: "3x", "1#2"
            // and "+3" are all refused, while "-1" is accepted.
            const auto [ptr, ec] = std::from_chars(first, last, tag);
            if (tagText.empty() || ec != std::errc() || ptr != last) {
                steps->clear();
                return false;
            }
            step.tag = tag;
        }
        steps->push_back(step);
        start = end + 1;
    }
    return true;
}

std::string NodePath::nameOf(const nlohmann::json& node) {
    const auto it = node.find("name");
    if (it == node.end() || !it->is_string()) {
        return "";
    }
    return it->get<std::string>();
}

int NodePath::tagOf(const nlohmann::json& node) {
    const auto it = node.find("tag");
    // A tag written as 3.0 is a floating-point number in JSON and therefore counts as none. Such
    // nodes match a step tagged -1.
    if (it == node.end() || !it->is_number_integer()) {
        return -1;
    }
    return it->get<int>();
}

NodePath::Lookup NodePath::find(const nlohmann::json& root, const std::string& text) {
    Lookup lookup;
    std::vector<Step> steps;
    // A refused path leaves the failed step at 0 with no tags, just like a first step whose name
    // is not found.
    if (!root.is_object() || !parse(text, &steps)) {
        return lookup;
    }
    const nlohmann::json* current = &root;
    std::string walked;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const nlohmann::json* found = nullptr;
        std::vector<int> tags;
        const auto children = current->find("children");
        if (children != current->end() && children->is_array()) {
            for (const nlohmann::json& child : *children) {
                if (!child.is_object() || nameOf(child) != step.name) {
                    continue;
                }
                // Tags are noted before the match is tested, so after a failure the list covers
                // every child of that name.
                tags.push_back(tagOf(child));
                if (!step.tag || tagOf(child) == *step.tag) {
                    found = &child;
                    break;
                }
            }
        }
        if (found == nullptr) {
            lookup.failedStep = i;
            lookup.parentPath = walked;
            if (step.tag) {
                lookup.tagsOfName = tags;
            }
            return lookup;
        }
        if (!walked.empty()) {
            walked.push_back('/');
        }
        walked.append(step.name);
        if (step.tag) {
            walked.push_back('#');
            walked.append(std::to_string(*step.tag));
        }
        current = found;
    }
    lookup.node = current;
    return lookup;
}

}  // namespace assets
