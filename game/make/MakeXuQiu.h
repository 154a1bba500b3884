#pragma once

#include <functional>
#include <string>

// A customer's order: the donut the player is asked to make.
struct MakeXuQiu {
    int yanSe = 0;     // dough flavour: 1 plain, 2 chocolate
    int yangShi = 0;   // ring shape 1..4 ("xingzhuang")
    int jiang = 0;     // glaze 1..8 ("jiang")
    int caiLiao1 = 0;  // first topping 1..6 ("cailiao1")
    int caiLiao2 = 0;  // second topping 7..12 ("cailiao2")

    // A random order. `random` gives non-negative numbers (the C library's rand() in the game);
    // each item is drawn again while `isLocked(kind, value)` holds for it. The flavour is never
    // locked. The ladder always leaves some items of every kind open, so every draw ends.
    static MakeXuQiu draw(const std::function<int()>& random,
                          const std::function<bool(const std::string&, int)>& isLocked);
};
