#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace donut {

// The bot's own random choices (which box, which ribbon, where it goes wrong), seeded by the
// command line's --seed. It never calls the C library's rand(), which draws the game's orders:
// the game sees the same random numbers as with a player.
class BotDice {
  public:
    explicit BotDice(uint32_t seed) : engine_(seed) {}

    // True with probability `p` (0: never, 1: always).
    bool chance(double p);
    // One of `options`, each as likely; 0 when there are none.
    int pick(const std::vector<int>& options);

  private:
    std::mt19937 engine_;
};

}  // namespace donut
