/*
 * Answers node queries straight from the scene the director runs at that moment, turning each
 * match into a plain BotNode with its box. Nothing is cached between calls.
 */
#include "app/donut/monkey/RunningScene.h"

#include "app/donut/NodePath.h"
#include "app/donut/SceneDump.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"

namespace donut {

namespace {

// No running scene and a path that does not parse both give an empty list; the parse error is
// dropped, so callers cannot tell them from no match.
std::vector<NodeMatch> matches(const std::string& text) {
    NodePath path;
    std::string error;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !path.parse(text, &error))
        return {};
    return findMatches(path, scene);
}

BotNode botNode(const NodeMatch& m) {
    return {m.path, m.box.origin.x, m.box.origin.y, m.box.size.width, m.box.size.height, m.visible};
}

}  // namespace

std::vector<BotNode> RunningScene::find(const std::string& path) const {
    std::vector<BotNode> nodes;
    for (const NodeMatch& m : matches(path))
        nodes.push_back(botNode(m));
    return nodes;
}

std::vector<BotNode> RunningScene::everyNode(std::vector<std::string>* classes) {
    std::vector<BotNode> nodes;
    classes->clear();
    // One pass fills both lists, so classes[i] belongs to nodes[i].
    for (const NodeMatch& m : matches("**/*")) {
        nodes.push_back(botNode(m));
        classes->push_back(m.node->getClassName());
    }
    return nodes;
}

}  // namespace donut
