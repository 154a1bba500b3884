#pragma once

// What a player must be able to read on a screen, checked on the program's scene dump: the words
// the labels show and the words the pack's pictures carry (listed by the generator beside the
// pack, "assets-words.json"), the pictures drawn around them and the guide hands.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace layout {

// A box in window pixels, origin bottom-left.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double top() const { return y + h; }
    double area() const { return w * h; }
};

// The area two boxes share (0 when they only touch).
double shared(const Box& a, const Box& b);
// The smallest distance between two boxes (0 when they touch or overlap).
double gap(const Box& a, const Box& b);

// What the generator says of one picture: its size, the box of what it draws and its words
// (boxes in the picture's pixels, y down).
struct PictureWord {
    std::string text;
    Box box;
    std::array<int, 3> color{0, 0, 0};
    bool outline = false;
};
struct PictureInfo {
    double width = 0, height = 0;
    Box ink;
    bool drawsNothing = false;
    std::vector<PictureWord> words;
};
using WordTable = std::map<std::string, PictureInfo>;
// Reads "assets-words.json"; false with `error` set when it cannot.
bool readWordTable(const std::string& path, WordTable* table, std::string* error);

// A word on the screen.
struct Word {
    std::string text, where;  // where: the node's path and, for a picture's word, the picture
    Box box;
    int order = 0;    // drawing order
    int sprite = -1;  // the picture it is drawn into (index into Screen::pictures), or -1
    std::array<int, 3> color{0, 0, 0};
    bool outline = false;
    bool label = false;
    std::string name;  // the node's name
    // The panels (indices into Screen::pictures) of its own view drawn before it whose box it
    // meets.
    std::vector<int> panels;
};

// A picture on the screen: the box of what it draws.
struct Drawn {
    std::string picture, where, name, view;
    Box ink;
    int order = 0;
    bool panel = false;   // a panel ("ui/panel/...") or the dimmer
    bool dimmer = false;  // the grey backdrop of a pop-up
    bool inBar = false;   // a button of the button bar
    bool known = false;   // a picture the generator drew (not a capture)
};

// A screen as the dump shows it: what is visible (itself and every ancestor shown, opacity above
// 0), in drawing order.
struct Screen {
    double width = 0, height = 0;
    std::vector<Word> words;
    std::vector<Drawn> pictures;
    std::vector<Drawn> hands;  // "click_head", "move_head", "circle_head"
    // Whether a word or picture is in play: not behind the last dimmer, not hidden whole under a
    // panel drawn after it.
    bool inPlay(const Word& w) const;
    bool inPlay(const Drawn& d) const;
    const Drawn* find(const std::string& name) const;
};

Screen readScreen(const engine::JsonValue& dump, const WordTable& table, double width,
                  double height);

// The rules; each answers one line a fault.
// Every word in play lies inside the window, inside the panels it meets, apart from every other
// word, uncovered by any picture drawn over it (a lock, a knob, a jar), and a word over a pale
// picture is dark or outlined; a panel's instruction ("tishi") stands in the panel's middle.
std::vector<std::string> wordFaults(const Screen& s,
                                    const std::map<std::string, std::array<double, 3>>& colours);
// Every picture of the pack in play (backgrounds and backdrops as wide as the window aside) lies
// inside the window; nothing of another view (a button of the bar, the order card) lies over a
// panel.
std::vector<std::string> pictureFaults(const Screen& s);
// No word in play lies under a guide hand at `rest`, and every hand box lies inside the window.
std::vector<std::string> handFaults(const Screen& s, const std::vector<Box>& rest,
                                    const std::vector<Box>& path);

}  // namespace layout
