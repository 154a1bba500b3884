#pragma once

#include <string>

// One rung of the achievement ladder: reaching it opens one ingredient.
struct ACHIEVEMENT_TYPE {
    int id = 0;   // the rung's place, 1..12
    int num = 0;  // points it costs on top of the rungs before it
    std::string
        type;       // "xingzhuang", "jiang", "cailiao1" or "cailiao2": the ingredient's node name
    int value = 0;  // which ingredient: the node's tag
};
