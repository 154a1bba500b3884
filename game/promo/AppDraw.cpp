/*
 * Keeps the indexes still to be drawn and removes each one as it is picked, so none repeats before
 * a refill.
 */
#include "game/promo/AppDraw.h"

#include <cstdlib>

void AppDraw::refill(int count) {
    pool_.clear();
    for (int i = 0; i < count; ++i)
        pool_.push_back(i);
}

int AppDraw::draw() {
    if (pool_.empty())
        return -1;
    const size_t at = static_cast<size_t>(std::rand()) % pool_.size();
    const int index = pool_[at];
    pool_.erase(pool_.begin() + static_cast<long>(at));
    drawn_.push_back(index);
    return index;
}
