#include "app/donut/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "app/donut/NodePath.h"
#include "engine/scene/Node.h"

namespace donut {

namespace {

void appendString(std::string* out, const std::string& s) {
    out->push_back('"');
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                *out += "\\\"";
                break;
            case '\\':
                *out += "\\\\";
                break;
            case '\n':
                *out += "\\n";
                break;
            case '\r':
                *out += "\\r";
                break;
            case '\t':
                *out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    *out += buf;
                } else {
                    out->push_back(char(c));
                }
        }
    }
    out->push_back('"');
}

void appendNumber(std::string* out, float v) {
    if (!std::isfinite(v))
        v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    *out += buf;
}

void dumpNode(const engine::Node* n, int depth, std::string* out) {
    const std::string indent(size_t(depth) * 2, ' ');
    const engine::Rect box = worldBoundingBox(n);
    *out += indent + "{\"class\": ";
    appendString(out, n->getClassName());
    *out += ", \"name\": ";
    appendString(out, n->getName());
    *out += ", \"tag\": " + std::to_string(n->getTag());
    *out += std::string(", \"visible\": ") + (n->isVisible() ? "true" : "false");
    *out += ", \"opacity\": " + std::to_string(int(n->getOpacity()));
    *out += ", \"position\": [";
    appendNumber(out, n->getPositionX());
    *out += ", ";
    appendNumber(out, n->getPositionY());
    *out += "], \"bbox\": {\"x\": ";
    appendNumber(out, box.origin.x);
    *out += ", \"y\": ";
    appendNumber(out, box.origin.y);
    *out += ", \"w\": ";
    appendNumber(out, box.size.width);
    *out += ", \"h\": ";
    appendNumber(out, box.size.height);
    *out += "}, \"z\": " + std::to_string(n->getLocalZOrder());
    *out += ", \"children\": [";
    const auto& children = n->getChildren();
    if (!children.empty()) {
        *out += "\n";
        for (size_t i = 0; i < children.size(); ++i) {
            dumpNode(children[i].get(), depth + 1, out);
            *out += i + 1 < children.size() ? ",\n" : "\n";
        }
        *out += indent;
    }
    *out += "]}";
}

}  // namespace

std::string dumpSceneJson(const engine::Node* root) {
    std::string out;
    if (!root)
        return "null\n";
    dumpNode(root, 0, &out);
    out += "\n";
    return out;
}

}  // namespace donut
