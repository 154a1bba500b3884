/*
 * Maps raw generator output to ranges, chances and weighted picks, all through one share in [0,
 * 1).
 */
#include "app/donut/monkey/MonkeyDice.h"

#include <cmath>

namespace donut {

namespace {

// A share of the range [0, 1) from one raw draw.
double unit(std::mt19937& engine) {
    return double(engine()) / 4294967296.0;
}

}  // namespace

int MonkeyDice::below(int n) {
    if (n < 2)
        return 0;
    return int(unit(engine_) * n);
}

int MonkeyDice::between(int lo, int hi) {
    return hi <= lo ? lo : lo + below(hi - lo + 1);
}

float MonkeyDice::real(float lo, float hi) {
    const float r = float(lo + unit(engine_) * (double(hi) - double(lo)));
    // Rounding to float can land on `hi` itself; the next float below keeps the range half open.
    return r < hi ? r : std::nextafter(hi, lo);
}

bool MonkeyDice::chance(double p) {
    return unit(engine_) < p;
}

size_t MonkeyDice::weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights)
        total += w > 0 ? w : 0;
    if (total == 0)
        return 0;
    // Walks the weights, taking each off the roll: with {45, 0, 15}, a roll of 50 passes 45,
    // leaves 5 and picks index 2.
    int roll = below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        if (roll < weights[i])
            return i;
        roll -= weights[i];
    }
    return weights.size() - 1;
}

}  // namespace donut
