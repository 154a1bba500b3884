#pragma once

#include <functional>
#include <vector>

#include "engine/json/JsonValue.h"
#include "engine/studio/StudioMember.h"

namespace engine {

class Node;

// How the studio loader makes the nodes of one `type`: the factory builds the engine node from
// the node's JSON object (its own members: "picture", "text" ...) and returns it autoreleased;
// the loader then applies the members every node has (name, tag, position ...) and adds the
// children. `members` lists the type's own members so that the loader can check them.
struct StudioNodeType {
    std::function<Node*(const JsonValue& object)> create;
    std::vector<StudioMember> members;
};

}  // namespace engine
