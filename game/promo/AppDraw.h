#pragma once

#include <vector>

// Random picks without repeats from the entries of an app list: each entry at most once
// until the pool is filled again. Uses the C random generator, one value a pick.
class AppDraw {
  public:
    // Puts entries 0 .. count-1 back into the pool (the picks made so far stay recorded).
    void refill(int count);
    // A random entry taken out of the pool, or -1 when the pool is empty.
    int draw();
    // Every entry picked, in order.
    const std::vector<int>& drawn() const { return drawn_; }

  private:
    std::vector<int> pool_;
    std::vector<int> drawn_;
};
