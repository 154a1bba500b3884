/*
 * Turns a scene dump into flat lists of words, pictures and guide hands in window pixels, then
 * checks those lists against layout rules. The word table has to be filled first, because the walk
 * looks up in it what part of a picture is really painted and which words are painted into it.
 * Everything drawn gets a number from one running counter, and the rules compare these numbers to
 * tell what lies over what. Words and panels refer to pictures by index, so the picture list must
 * keep its order once it is built. The checks only read the screen and return their findings as
 * text.
 */
#include "tests/app/layout/LayoutRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/AssetPaths.h"

namespace layout {

namespace {

constexpr double kEdge = 1.0;  // pixels of rounding allowed at the window's and panels' edges

// The array holds x, y, width and height in that order. The numbers are taken over unchanged, so a
// box from the word table still has y pointing down until mapped() turns it over.
Box boxOf(const engine::JsonValue& v) {
    return {v[0].asDouble(), v[1].asDouble(), v[2].asDouble(), v[3].asDouble()};
}

std::string describe(const Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", b.x, b.y, b.w, b.h);
    return text;
}

// The slack counts on each side separately: a box reaching 1 pixel past an edge still passes, one
// reaching 1.2 pixels past does not.
bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge &&
           inner.right() <= outer.right() + kEdge && inner.top() <= outer.top() + kEdge;
}

// A part of a picture (pixels, y down) where the sprite shows it on screen; false for a sprite
// turned or stretched out of the picture's shape, whose box says too little.
bool mapped(const Box& sprite, const PictureInfo& info, const Box& part, Box* out) {
    // Both ratios and both scales below divide by these sizes. On any refusal out is left
    // untouched, so the caller keeps whatever it had there.
    if (info.width <= 0 || info.height <= 0 || sprite.w <= 0 || sprite.h <= 0)
        return false;
    // The shapes may differ by 3 percent. For a 200 x 100 picture the wanted ratio is 2: a sprite
    // of 102 x 50 (2.04) passes, one of 110 x 50 (2.2) is refused.
    const double want = info.width / info.height, seen = sprite.w / sprite.h;
    if (std::fabs(seen - want) > 0.03 * want)
        return false;
    // The picture counts y from its top and the window from its bottom, so the part's lower edge
    // is height - y - h. A 200 x 100 picture shown at (10, 20) as 100 x 50 has scale 0.5; its part
    // (20, 10, 40 x 30) lands at x = 10 + 10 = 20, y = 20 + 60 * 0.5 = 50, sized 20 x 15.
    const double sx = sprite.w / info.width, sy = sprite.h / info.height;
    *out = {sprite.x + part.x * sx, sprite.y + (info.height - part.y - part.h) * sy, part.w * sx,
            part.h * sy};
    return true;
}

// The length test must come first: the sizes are unsigned, and the subtraction would wrap round
// for a string shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The walk of the dump in drawing order (children below zero before their parent).
class Reader {
  public:
    // The table is held by reference and the screen by pointer, so both must outlive the reader.
    Reader(const WordTable& table, Screen* screen) : table_(table), s_(screen) {}

    // Path, view and bar flag are handed down as arguments, while panels travel through frames_,
    // because siblings drawn later must see them too.
    void walk(const engine::JsonValue& n, const std::string& path, const std::string& view,
              bool inBar) {
        // Returning here drops the whole subtree, so a hidden or fully transparent parent hides
        // its children whatever their own flags say.
        if (!n["visible"].asBool() || n["opacity"].asInt() <= 0)
            return;
        const std::string name = n["name"].asString();
        const std::string cls = n["class"].asString();
        // A nameless node still gets a segment, which keeps the depth of the path; later checks
        // compare paths by prefix to find what lies inside what.
        const std::string here = path + "/" + (name.empty() ? "*" : name);
        const bool isView = endsWith(cls, "View") || endsWith(cls, "Layer");
        const std::string myView = isView ? here : view;
        const bool bar = inBar || cls == "VexoButtonLayer";
        // The barrier goes below the node's own frame, so a search started anywhere inside this
        // view stops before it reaches the panels of the views around it.
        if (isView)
            frames_.push_back({{}, true});  // a view's panels are its own
        frames_.push_back({});
        const engine::JsonValue children = n["children"];
        size_t i = 0;
        // The loop stops at the first child that is not below zero, so it relies on the dump
        // listing children by rising z. The index carries on into the second loop, and the node
        // itself is drawn between the two.
        for (; i < children.size() && children[i]["z"].asInt() < 0; ++i)
            walk(children[i], here, myView, bar);
        self(n, here, name, myView, bar);
        for (; i < children.size(); ++i)
            walk(children[i], here, myView, bar);
        // As many frames come off as were pushed above, so the parent's frame is on top again for
        // the next sibling.
        frames_.pop_back();
        if (isView)
            frames_.pop_back();
    }

  private:
    // The panels drawn so far in the enclosing frames of this view.
    std::vector<int> panelsMeeting(const Box& b) const {
        std::vector<int> out;
        // Searches from the innermost frame outwards, so the nearest panels come first in the
        // result; a message that names one panel takes the front one.
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            if (f->barrier)
                break;
            for (int p : f->panels) {
                if (shared(s_->pictures[size_t(p)].ink, b) > 0)
                    out.push_back(p);
            }
        }
        return out;
    }

    void self(const engine::JsonValue& n, const std::string& here, const std::string& name,
              const std::string& view, bool bar) {
        const Box box{n["x"].asDouble(), n["y"].asDouble(), n["w"].asDouble(), n["h"].asDouble()};
        // The number is taken before any early return, so nodes that draw nothing leave gaps. Only
        // comparisons use it, so gaps do no harm.
        const int order = order_++;
        if (n["text"].isString()) {
            const std::string text = n["text"].asString();
            // A label of nothing but spaces and line breaks, or one without area, shows nothing to
            // read and makes no word.
            if (text.find_first_not_of(" \n") == std::string::npos || box.area() <= 0)
                return;
            Word w;
            w.text = text, w.where = here, w.box = box, w.order = order, w.label = true;
            w.name = name;
            if (n["color"].size() == 3)
                w.color = {n["color"][0].asInt(), n["color"][1].asInt(), n["color"][2].asInt()};
            w.panels = panelsMeeting(box);
            s_->words.push_back(w);
            return;
        }
        const std::string picture = n["picture"].asString();
        if (picture.empty())
            return;
        const auto info = table_.find(picture);
        Drawn d;
        d.picture = picture, d.where = here, d.name = name, d.view = view, d.order = order;
        d.inBar = bar;
        // The whole sprite box stands in when the picture is not in the table or mapped() refuses
        // the sprite's shape.
        d.ink = box;
        if (info != table_.end()) {
            if (info->second.drawsNothing)
                return;
            Box ink;
            if (mapped(box, info->second, info->second.ink, &ink))
                d.ink = ink;
        }
        d.known = info != table_.end();
        // The sparkles twinkle anywhere, over words too: decoration, not things to read.
        if (picture == "xingxing.png")
            return;
        d.dimmer = picture == "common/hui.png";
        d.panel = d.dimmer || picture.rfind("ui/panel/", 0) == 0;
        // The hands go to their own list and never into pictures, so they cannot count as covering
        // a word there; handFaults() judges them by boxes its caller gives.
        if (name == "click_head" || name == "move_head" || name == "circle_head") {
            s_->hands.push_back(d);
            return;
        }
        s_->pictures.push_back(d);
        // The picture has to be in the list before its words are made, since each of them keeps
        // this index.
        const int index = int(s_->pictures.size()) - 1;
        if (info != table_.end()) {
            for (const PictureWord& pw : info->second.words) {
                Word w;
                if (!mapped(box, info->second, pw.box, &w.box))
                    continue;
                w.text = pw.text, w.where = here + " (" + picture + ")", w.order = order;
                w.sprite = index, w.color = pw.color, w.outline = pw.outline, w.name = name;
                // The picture's own panel is not in any frame yet at this point, so the search
                // cannot find it; the line after adds it for words painted into a panel.
                w.panels = panelsMeeting(w.box);
                if (d.panel)
                    w.panels.push_back(index);
                s_->words.push_back(w);
            }
        }
        // The panel is seen by what its parent draws after it, its own children among them.
        if (d.panel && !d.dimmer && frames_.size() >= 2)
            frames_[frames_.size() - 2].panels.push_back(index);
    }

    // One level of the walk: the panels drawn so far among the children of one node, or a barrier
    // marking where a view begins.
    struct Frame {
        std::vector<int> panels;
        bool barrier = false;
    };
    const WordTable& table_;
    Screen* s_;
    std::vector<Frame> frames_;
    int order_ = 0;
};

// Relative luminance of an sRGB colour (0..255 a channel).
double luminance(const std::array<double, 3>& c) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (size_t i = 0; i < 3; ++i) {
        const double v = c[i] / 255.0;
        // Undoes the sRGB curve before weighting, with a straight piece for very dark values. The
        // weights add up to 1, so black gives 0 and white gives 1.
        sum += weight[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// Taking the lighter colour as the upper term makes the order of arguments irrelevant. The result
// runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
double contrast(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

double shared(const Box& a, const Box& b) {
    const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const double h = std::min(a.top(), b.top()) - std::max(a.y, b.y);
    // Both sides must be positive: for boxes apart in both directions, two negative lengths would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

double gap(const Box& a, const Box& b) {
    // Each distance is 0 where the boxes' ranges overlap on that axis. Boxes 3 apart sideways and
    // 4 apart in height are 5 apart.
    const double dx = std::max({0.0, b.x - a.right(), a.x - b.right()});
    const double dy = std::max({0.0, b.y - a.top(), a.y - b.top()});
    return std::sqrt(dx * dx + dy * dy);
}

// Entries are added to the table, replacing those of the same name. Both failures return before
// the first entry is written, so the table is then unchanged.
bool readWordTable(const std::string& path, WordTable* table, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!engine::AssetPaths::readFile(path, &bytes)) {
        *error = path + " cannot be read";
        return false;
    }
    const engine::JsonDocument doc =
        engine::JsonDocument::parse(std::string(bytes.begin(), bytes.end()));
    const engine::JsonValue pictures = doc.root()["pictures"];
    if (!doc.ok() || !pictures.isObject()) {
        *error = path + " holds no picture list";
        return false;
    }
    for (const std::string& name : pictures.keys()) {
        const engine::JsonValue p = pictures[name];
        PictureInfo info;
        info.width = p["size"][0].asDouble();
        info.height = p["size"][1].asDouble();
        // A null ink box marks a picture that paints nothing; the walk then leaves out both the
        // picture and its words.
        info.drawsNothing = p["ink"].isNull();
        info.ink = info.drawsNothing ? Box{} : boxOf(p["ink"]);
        for (size_t i = 0; i < p["words"].size(); ++i) {
            const engine::JsonValue w = p["words"][i];
            info.words.push_back(
                {w["text"].asString(),
                 boxOf(w["box"]),
                 {w["color"][0].asInt(), w["color"][1].asInt(), w["color"][2].asInt()},
                 w["outline"].asBool()});
        }
        (*table)[name] = info;
    }
    return true;
}

Screen readScreen(const engine::JsonValue& dump, const WordTable& table, double width,
                  double height) {
    Screen s;
    s.width = width, s.height = height;
    Reader reader(table, &s);
    reader.walk(dump, "", "", false);
    return s;
}

bool Screen::inPlay(const Drawn& d) const {
    for (const Drawn& p : pictures) {
        // Only panels drawn later can hide something; a picture also skips itself here, as its
        // order is equal.
        if (p.order <= d.order || !p.panel)
            continue;
        // A dimmer counts wherever its box lies. A panel has to cover the picture whole and belong
        // to another view.
        if (p.dimmer || (inside(d.ink, p.ink) && p.view != d.view))
            return false;
    }
    return true;
}

bool Screen::inPlay(const Word& w) const {
    for (const Drawn& p : pictures) {
        // A word painted into a panel has that panel's order, so the panel does not hide its own
        // word.
        if (p.order <= w.order || !p.panel)
            continue;
        if (p.dimmer || inside(w.box, p.ink))
            return false;
    }
    return true;
}

// Returns the first match in drawing order, hands not included. The pointer leads into pictures
// and holds only while that list is unchanged.
const Drawn* Screen::find(const std::string& name) const {
    for (const Drawn& d : pictures) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

std::vector<std::string> wordFaults(const Screen& s,
                                    const std::map<std::string, std::array<double, 3>>& colours) {
    std::vector<std::string> out;
    const Box window{0, 0, s.width, s.height};
    std::vector<const Word*> words;
    for (const Word& w : s.words) {
        if (s.inPlay(w))
            words.push_back(&w);
    }
    for (const Word* w : words) {
        const std::string what = "\"" + w->text + "\" at " + w->where + " " + describe(w->box);
        if (!inside(w->box, window))
            out.push_back(what + " is cut by the window's edge");
        // A word that meets no panel passes, and for the others one enclosing panel is enough, so
        // a word may cross the edge of a small panel lying on a larger one.
        bool inAPanel = w->panels.empty();
        for (int p : w->panels)
            inAPanel = inAPanel || inside(w->box, s.pictures[size_t(p)].ink);
        if (!inAPanel)
            out.push_back(what + " sticks out of its panel " +
                          s.pictures[size_t(w->panels.front())].where);
        // A panel's instruction ("tishi") stands in its middle.
        for (int p : w->panels) {
            const Box& panel = s.pictures[size_t(p)].ink;
            // For a panel at x = 100, 400 wide, the middle is 300 and 4 pixels are allowed; a
            // label at x = 250, 110 wide, has its middle at 305 and is reported as 5 px off.
            const double off = (w->box.x + w->box.w / 2) - (panel.x + panel.w / 2);
            if (w->label && w->name == "tishi" && std::fabs(off) > 0.01 * panel.w)
                out.push_back(what + " is " + std::to_string(int(std::lround(off))) +
                              " px off the middle of its panel " + s.pictures[size_t(p)].where);
        }
        for (const Word* other : words) {
            // The pointers lead into one vector, so comparing them takes each pair once and skips
            // the word itself. Up to one square pixel of overlap is let pass.
            if (other > w && shared(w->box, other->box) > 1.0)
                out.push_back(what + " overlaps \"" + other->text + "\" at " + other->where);
        }
        const Drawn* under = nullptr;
        for (size_t i = 0; i < s.pictures.size(); ++i) {
            const Drawn& d = s.pictures[i];
            // A picture that holds the word's node frames it (a window in a button's face).
            if (int(i) == w->sprite || !s.inPlay(d) || d.dimmer ||
                w->where.rfind(d.where + "/", 0) == 0)
                continue;
            if (d.order > w->order) {
                // Drawn over the word: a lock, a knob, a jar. A panel over it is another screen.
                const double covered = shared(d.ink, w->box);
                // A word box of 100 x 20 has 2000 square pixels: a lock covering 300 of them is
                // reported as 15 %, one covering 200 is not.
                if (!d.panel && covered > 0.1 * w->box.area())
                    out.push_back(what + " lies under " + d.where + " (" + d.picture + ", " +
                                  std::to_string(int(100 * covered / w->box.area())) + " %)");
            } else if (shared(d.ink, w->box) >= 0.9 * w->box.area()) {
                // Pictures come in drawing order, so the last one to cover nine tenths of the word
                // wins, which is the one seen directly behind it.
                under = &d;
            }
        }
        // Light letters need an outline over a pale picture.
        const auto colour = under ? colours.find(under->picture) : colours.end();
        // A word painted into a picture more than twice its own area is taken to stand on that
        // picture's paint, so what lies beneath does not matter.
        const bool ownBackground = w->sprite >= 0 && !w->label &&
                                   s.pictures[size_t(w->sprite)].ink.area() > 2.0 * w->box.area();
        if (colour != colours.end() && !w->outline && !ownBackground) {
            const std::array<double, 3> letters{double(w->color[0]), double(w->color[1]),
                                                double(w->color[2])};
            // White letters have luminance 1, so they fall below 3 once the background's luminance
            // is above 0.3 (1.05 / 0.35 = 3).
            if (contrast(letters, colour->second) < 3.0)
                out.push_back(what + " has no outline and too little contrast with " +
                              under->where + " (" + under->picture + ")");
        }
    }
    return out;
}

std::vector<std::string> pictureFaults(const Screen& s) {
    std::vector<std::string> out;
    const Box window{0, 0, s.width, s.height};
    for (const Drawn& d : s.pictures) {
        if (!s.inPlay(d) || d.dimmer || d.inBar || !d.known || d.picture.rfind("ui/bg/", 0) == 0)
            continue;
        // Backdrops as wide as the screen (the table, a strip) run on past its edges.
        if (d.ink.w >= 0.95 * s.width)
            continue;
        if (!inside(d.ink, window))
            out.push_back(d.where + " (" + d.picture + ") " + describe(d.ink) +
                          " is cut by the window's edge");
        if (!d.panel)
            continue;
        // Nothing of another view (the bar's buttons, the order card) lies over a panel.
        for (const Drawn& b : s.pictures) {
            // Views are paths, so a view nested in the panel's view begins with the same text and
            // may draw over it; one from another branch may not.
            if (b.order > d.order && b.view.rfind(d.view, 0) != 0 && shared(b.ink, d.ink) > 0)
                out.push_back(b.where + " (" + b.picture + ") lies over the panel " + d.where);
        }
    }
    return out;
}

std::vector<std::string> handFaults(const Screen& s, const std::vector<Box>& rest,
                                    const std::vector<Box>& path) {
    std::vector<std::string> out;
    const Box window{0, 0, s.width, s.height};
    for (const Box& h : path) {
        if (!inside(h, window)) {
            out.push_back("the guide hand " + describe(h) + " is cut by the window's edge");
            // One report is enough for a moving hand, whose following boxes would mostly repeat
            // it.
            break;
        }
    }
    for (const Word& w : s.words) {
        if (!s.inPlay(w))
            continue;
        for (const Box& h : rest) {
            if (shared(h, w.box) > 1.0) {
                out.push_back("\"" + w.text + "\" at " + w.where + " lies under the guide hand " +
                              describe(h));
                // Each word is reported at most once, with the first resting hand that covers it.
                break;
            }
        }
    }
    return out;
}

}  // namespace layout
