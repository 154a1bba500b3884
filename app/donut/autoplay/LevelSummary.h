#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotState.h"

namespace donut {

// What one level of the autoplay did, as its summary line says it (docs/program.md).
struct LevelSummary {
    int level = 0;
    int model = 0;
    std::vector<BotDonut> orders;  // to an order: one a donut; free: none
    std::vector<BotDonut> made;
    int points = 0;  // achievement points earned in the level
    int rung = 0;    // achievement rungs reached after it
    double seconds = 0;
    std::vector<std::string> mistakes;

    // One line of JSON: {"level": n, "model": m, "orders": [{"XuQiuTianQuanYanSe": .., ...}],
    // "made": [{"TianQuanYanSe": .., ...}], "points": p, "rung": r, "time": s, "mistakes": [..]}.
    std::string json() const;
};

}  // namespace donut
