#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace donut {

// The monkey's random numbers, drawn from its own seeded generator only (never the C library's
// rand(), which draws the game's orders). Every draw is made from the generator's raw 32-bit
// output, so one seed gives one stream on every build.
class MonkeyDice {
  public:
    explicit MonkeyDice(uint32_t seed) : engine_(seed) {}

    // 0 .. n-1 (0 when n < 2).
    int below(int n);
    // lo .. hi, both included.
    int between(int lo, int hi);
    // A number in [lo, hi).
    float real(float lo, float hi);
    // True with probability p (0: never, 1: always).
    bool chance(double p);
    // The index of one of `weights`, each as likely as its weight; 0 when they are all 0.
    size_t weighted(const std::vector<int>& weights);

  private:
    std::mt19937 engine_;
};

}  // namespace donut
