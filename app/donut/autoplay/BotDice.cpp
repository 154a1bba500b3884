#include "app/donut/autoplay/BotDice.h"

namespace donut {

bool BotDice::chance(double p) {
    if (p <= 0)
        return false;
    // 32 random bits as a fraction in [0, 1).
    return double(engine_()) / 4294967296.0 < p;
}

int BotDice::pick(const std::vector<int>& options) {
    if (options.empty())
        return 0;
    return options[engine_() % options.size()];
}

}  // namespace donut
