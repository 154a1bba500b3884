#pragma once

#include <string>

#include "game/make/JIANGZHI_STEP.h"

// How one row of toppings is poured onto the ring: the drizzles ("cailiao1", tags 1 to 6) at
// the first topping step, the sprinkles ("cailiao2", tags 7 to 12) at the second.
struct JiangZhiPour {
    // The toppings' node name, which is also the ring's layer they are painted into.
    std::string layer;
    // The step at which this row is poured, and the step that follows the pour.
    JIANGZHI_STEP step = JIANGZHI_STEP_START;
    JIANGZHI_STEP next = JIANGZHI_STEP_START;
    // The studio animation of the topping in hand and the looping sound of the pour.
    std::string animation;
    std::string sound;
};

// The decoration station's tables, as pure functions.
class MakeJiangZhiTable {
  public:
    MakeJiangZhiTable() = delete;

    // The row poured at `step` (the first or the second topping step); an empty layer for any
    // other step.
    static JiangZhiPour pourAt(int step);
    // The row of the topping node named `name` ("cailiao1" or "cailiao2"); an empty layer for
    // any other name.
    static JiangZhiPour pourOf(const std::string& name);
    // The sprinkles' particles of the second topping `tag` (7..12): "cailiao2_1.plist" to
    // "cailiao2_6.plist".
    static std::string sprinkleParticle(int tag);

    // A pour lasts this long (s); the poured layer fades in over the same time.
    static constexpr float kPourSeconds = 2.0f;
    // A fresh ring slides in from this x (studio units) in this time (s).
    static constexpr float kRingInX = 517.0f;
    static constexpr float kRingInSeconds = 0.5f;
    // The dip: each of its three parts takes this long (s).
    static constexpr float kDipPartSeconds = 0.3f;
    // The finished ring is put on the board at this x and slides to kBoardOutX.
    static constexpr float kBoardX = 334.0f;
    static constexpr float kBoardOutX = 520.0f;
    static constexpr float kOutSeconds = 0.5f;
};
