/*
 * Turns a live node tree, or the nodes a path matches, into JSON text. For a tree, a recursive
 * walk writes each node before its children and hands its own world transform down to them, so a
 * node's box needs no climb through its ancestors. For a path, the matches are first gathered as
 * records and then written as a flat list. In both cases the JSON writer and direct appends share
 * one output string, so the text is correct only if the writer appends at once and the calls stay
 * in order.
 */
#include "app/donut/SceneDump.h"

#include "app/donut/JsonWriter.h"
#include "app/donut/NodePath.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/LoadingBar.h"

namespace donut {

namespace {

// Keeps a reference to the options and a pointer to the output string, so both must outlive it.
class TreeDump {
  public:
    TreeDump(const SceneDumpOptions& options, std::string* out)
        : options_(options), out_(out), json_(out) {}

    // `parentWorld` maps the parent's space to the world, and `n` must not be null. With `pretty`,
    // the indent is two spaces per level of `depth`.
    void node(const engine::Node* n, const engine::AffineTransform& parentWorld, int depth) {
        const engine::AffineTransform world = parentWorld * n->getNodeToParentTransform();
        const engine::Size& size = n->getContentSize();
        // The result is an upright rectangle, so x, y, w and h cannot tell that a node is rotated.
        const engine::Rect box = world.apply(engine::Rect(0, 0, size.width, size.height));
        if (options_.pretty)
            out_->append(size_t(depth) * 2, ' ');
        json_.raw("{\"class\": ").string(n->getClassName());
        json_.raw(", \"name\": ").string(n->getName());
        json_.raw(", \"tag\": ").integer(n->getTag());
        json_.raw(", \"z\": ").integer(n->getLocalZOrder());
        json_.raw(", \"visible\": ").boolean(n->isVisible());
        json_.raw(", \"opacity\": ").integer(n->getOpacity());
        json_.raw(", \"position\": [").number(n->getPositionX()).raw(", ");
        json_.number(n->getPositionY()).raw(']');
        json_.raw(", \"x\": ").number(box.origin.x);
        json_.raw(", \"y\": ").number(box.origin.y);
        json_.raw(", \"w\": ").number(box.size.width);
        json_.raw(", \"h\": ").number(box.size.height);
        // Each extra field brings its own leading comma, so a node that has none still gives valid
        // JSON.
        content(n);
        json_.raw(", \"children\": [");
        const auto& children = n->getChildren();
        // The separator goes before each child but the first. In pretty form two children of the
        // root give "[", a newline, "  {...},", a newline, "  {...}", a newline and "]}".
        for (size_t i = 0; i < children.size(); ++i) {
            if (options_.pretty)
                i == 0 ? json_.raw('\n') : json_.raw(",\n");
            else if (i > 0)
                json_.raw(", ");
            node(children[i].get(), world, depth + 1);
        }
        // A node without children keeps "[]" on its own line.
        if (options_.pretty && !children.empty()) {
            json_.raw('\n');
            out_->append(size_t(depth) * 2, ' ');
        }
        json_.raw("]}");
    }

  private:
    // What the node shows: a picture, a text, a fill.
    void content(const engine::Node* n) {
        // A loading bar is looked for only among sprites, so it gets both its picture and its
        // percent.
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(n)) {
            json_.raw(", ").key("picture");
            picture(sprite);
            if (const auto* bar = dynamic_cast<const engine::LoadingBar*>(n))
                json_.raw(", ").key("percent").number(bar->getPercent());
        } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(n)) {
            json_.raw(", ").key("text").string(label->getString());
            // The letters' colour: the text's, tinted by the node's.
            const engine::Color4B& t = label->getTextColor();
            // Each channel is scaled in whole numbers: text red 200 under node red 128 gives 200 *
            // 128 / 255 = 100, and node red 255 leaves it at 200.
            const engine::Color3B& n3 = label->getColor();
            json_.raw(", ").key("color").raw('[').integer(t.r * n3.r / 255).raw(", ");
            json_.integer(t.g * n3.g / 255).raw(", ").integer(t.b * n3.b / 255).raw(']');
        } else if (const auto* font = dynamic_cast<const engine::LabelBMFont*>(n)) {
            json_.raw(", ").key("text").string(font->getString());
        }
    }

    // The first name found wins: the options' name for this very texture, the name the sprite
    // holds, the texture's own name, then null.
    void picture(const engine::Sprite* sprite) {
        const engine::Texture* texture = sprite->getTexture();
        for (const auto& [known, name] : options_.pictureNames) {
            if (texture && known == texture) {
                json_.string(name);
                return;
            }
        }
        if (!sprite->getTextureName().empty())
            json_.string(sprite->getTextureName());
        else if (texture)
            json_.string(texture->getName());
        else
            json_.null();
    }

    const SceneDumpOptions& options_;
    std::string* out_;
    JsonWriter json_;
};

void appendPathOf(const engine::Node* node, const engine::Node* root, std::string* out) {
    if (!node || node == root)
        return;
    appendPathOf(node->getParent(), root, out);
    if (!out->empty())
        out->push_back('/');
    *out += node->getName().empty() ? "*" : node->getName();
    if (node->getTag() != engine::Node::kInvalidTag)
        *out += "#" + std::to_string(node->getTag());
}

}  // namespace

std::string dumpSceneJson(const engine::Node* root, const SceneDumpOptions& options) {
    if (!root)
        return "null";
    std::string out;
    out.reserve(4096);
    // Starting from the parent's world transform gives a subtree the same boxes as a dump of the
    // whole scene.
    const engine::AffineTransform parentWorld = root->getParent()
                                                    ? root->getParent()->getNodeToWorldTransform()
                                                    : engine::AffineTransform::identity();
    TreeDump(options, &out).node(root, parentWorld, 0);
    return out;
}

// The records hold plain node pointers, usable only while those nodes live. If `root` itself
// matches, its path is empty.
std::vector<NodeMatch> findMatches(const NodePath& path, engine::Node* root) {
    std::vector<NodeMatch> matches;
    for (engine::Node* node : path.findAll(root)) {
        NodeMatch m;
        m.node = node;
        appendPathOf(node, root, &m.path);
        m.box = worldBoundingBox(node);
        m.visible = isShown(node);
        matches.push_back(std::move(m));
    }
    return matches;
}

std::string dumpMatchesJson(const NodePath& path, engine::Node* root) {
    std::string out = "[";
    JsonWriter json(&out);
    bool firstMatch = true;
    for (const NodeMatch& m : findMatches(path, root)) {
        if (!firstMatch)
            json.raw(", ");
        json.raw("{\"path\": ").string(m.path);
        json.raw(", \"x\": ").number(m.box.origin.x);
        json.raw(", \"y\": ").number(m.box.origin.y);
        json.raw(", \"w\": ").number(m.box.size.width);
        json.raw(", \"h\": ").number(m.box.size.height);
        json.raw(", \"visible\": ").boolean(m.visible).raw('}');
        firstMatch = false;
    }
    out += "]";
    return out;
}

}  // namespace donut
