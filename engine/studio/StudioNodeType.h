#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "engine/studio/StudioMember.h"

namespace engine {

class Node;

// How the studio loader makes the nodes of one `type`: the factory builds the engine node from
// the node's JSON object (its own members: "picture", "text" ...) and returns it autoreleased;
// the loader then applies the members every node has (name, tag, position ...) and adds the
// children. `members` lists the type's own members so that the loader can check them.
// `pictures` adds to `out` the names of the pictures such a node draws (from its own members,
// or from the files they name), without making the node; empty for a type that draws none.
// `prepare`, when given, gets what building such a node will cost ready off the frame loop (a
// text label's font and glyphs) when its file was parsed ahead.
struct StudioNodeType {
    std::function<Node*(const JsonValue& object)> create;
    std::vector<StudioMember> members;
    std::function<void(const JsonValue& object, std::vector<std::string>* out)> pictures;
    std::function<void(const JsonValue& object)> prepare;
};

}  // namespace engine
