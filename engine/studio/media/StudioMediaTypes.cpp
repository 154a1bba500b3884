/*
 * Describes four studio node types to the loader, each as a bundle of functions that read the
 * node's JSON object. One function makes the node, a member list names the expected JSON members
 * and their kinds, and some types add a step that prepares text or lists the pictures needed. The
 * functions capture nothing and work only from the object they are given.
 */
#include "engine/studio/media/StudioMediaTypes.h"

#include "engine/render/BMFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/studio/StudioLoader.h"
#include "engine/widget/LoadingBar.h"

namespace engine {

namespace {

using Kind = StudioMember::Kind;

// Anything but "left" or "right" ends up centred, including a missing or misspelt value.
TextHAlign alignment(const JsonValue& value) {
    const std::string a = value.asString("center");
    if (a == "left")
        return TextHAlign::Left;
    if (a == "right")
        return TextHAlign::Right;
    return TextHAlign::Center;
}

StudioNodeType labelType() {
    StudioNodeType type;
    type.create = [](const JsonValue& o) -> Node* {
        Size area;
        const JsonValue a = o["areaSize"];
        // Without a proper pair the area keeps Size's default value.
        if (a.isArray() && a.size() == 2)
            area = Size(a[0].asFloat(), a[1].asFloat());
        return TextLabel::create(o["text"].asString(), o["font"].asString(),
                                 o["fontSize"].asFloat(24), area, alignment(o["align"]));
    };
    type.members = {{"text", Kind::String},
                    {"fontSize", Kind::Number},
                    {"font", Kind::String},
                    {"align", Kind::String},
                    {"areaSize", Kind::Pair}};
    type.prepare = [](const JsonValue& o) {
        // Text, font and the fallback size of 24 must match those in create above, or the
        // preparation would be for a different label than the one made.
        TextLabel::prepare(o["text"].asString(), o["font"].asString(), o["fontSize"].asFloat(24));
    };
    return type;
}

StudioNodeType bmfontType() {
    StudioNodeType type;
    type.create = [](const JsonValue& o) -> Node* {
        return LabelBMFont::create(o["text"].asString(), o["fnt"].asString());
    };
    type.members = {{"text", Kind::String}, {"fnt", Kind::String}};
    // The font is read once and kept: the label made later reuses it.
    type.pictures = [](const JsonValue& o, std::vector<std::string>* out) {
        // A font that fails to load adds no pictures; otherwise its pages are appended after
        // whatever the list already holds.
        if (const BMFont* font = o["fnt"].isString() ? BMFont::load(o["fnt"].asString()) : nullptr)
            out->insert(out->end(), font->pages.begin(), font->pages.end());
    };
    return type;
}

StudioNodeType loadingBarType() {
    StudioNodeType type;
    type.create = [](const JsonValue& o) -> Node* {
        // A bar with no percent starts full at 100, unlike LoadingBar::create, whose own default
        // is 0.
        return LoadingBar::create(o["picture"].asString(), o["percent"].asFloat(100));
    };
    type.members = {{"picture", Kind::String}, {"percent", Kind::Number}};
    type.pictures = [](const JsonValue& o, std::vector<std::string>* out) {
        if (o["picture"].isString())
            out->push_back(o["picture"].asString());
    };
    return type;
}

StudioNodeType particleType() {
    StudioNodeType type;
    type.create = [](const JsonValue& o) -> Node* {
        return ParticleSystem::create(o["plist"].asString());
    };
    type.members = {{"plist", Kind::String}};
    return type;
}

}  // namespace

void registerStudioMediaTypes() {
    StudioLoader::registerNodeType("label", labelType());
    StudioLoader::registerNodeType("bmfont", bmfontType());
    StudioLoader::registerNodeType("loadingbar", loadingBarType());
    StudioLoader::registerNodeType("particle", particleType());
}

}  // namespace engine
