#pragma once

#include <string>

// The pictures of one dough flavour at the dough station.
struct RouMianPictures {
    std::string miantuan;     // the dough ball
    std::string mianhu;       // the batter, in the bowl and in the kneading machine
    std::string jiaobanmian;  // the batter being mixed
    std::string mianliu;      // the stream of batter from the bowl into the machine
};

// How one ingredient goes into the bowl.
struct RouMianIngredient {
    std::string bowlChild;  // the bowl's child that shows it, faded in
    float seconds = 0;      // its fade and its animation's wait
    std::string animation;  // the studio animation played over the bowl
    std::string loopSound;  // a looping sound for the whole pour, or ""
    std::string onceSound;  // a sound played once, or ""
    std::string trayTick;   // the page-3 item whose tick pops up, or ""
    int nextStep = 0;       // the station's next step, or 0: see whether the bowl is complete
};

// The dough station's tables, as pure functions.
class MakeRouMianTable {
  public:
    MakeRouMianTable() = delete;

    // The pictures of dough flavour `yanSe`: 1 plain (the pictures numbered 2), any other value
    // chocolate.
    static RouMianPictures pictures(int yanSe);
    // The pour of the ingredient `name` ("mianfen", "niunai", "jidan", "huangyou", "tang",
    // "qiaokeli"); `kind` is the tag of the flour or milk item. An unknown name gives an empty
    // bowl child.
    static RouMianIngredient ingredient(const std::string& name, int kind);
    // The picture of the copy dragged from the tray item `name` with tag `tag`, or "".
    static std::string dragPicture(const std::string& name, int tag);
};
