/*
 * Asks the script driver for the nodes at a path and copies its JSON reply into BotNode values, in
 * the order of the reply. The driver is borrowed, not owned, and must outlive this object.
 */
#include "app/donut/autoplay/DriverScene.h"

#include "engine/json/JsonDocument.h"

namespace donut {

std::vector<BotNode> DriverScene::find(const std::string& path) const {
    std::vector<BotNode> nodes;
    const ScriptReply reply = driver_->execute({"find", path});
    // A failed command gives an empty list, which callers cannot tell from a path that matches
    // nothing.
    if (!reply.ok)
        return nodes;
    const engine::JsonDocument doc = engine::JsonDocument::parse(reply.json);
    const engine::JsonValue list = doc.root();
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::JsonValue n = list[i];
        BotNode node;
        node.path = n["path"].asString();
        node.x = n["x"].asFloat();
        node.y = n["y"].asFloat();
        node.w = n["w"].asFloat();
        node.h = n["h"].asFloat();
        node.visible = n["visible"].asBool();
        nodes.push_back(node);
    }
    return nodes;
}

}  // namespace donut
