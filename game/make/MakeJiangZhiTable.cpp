/*
 * Describes the two topping rows: layer, steps, animation and sound. pourAt() finds a row by step
 * and pourOf() by node name; both build it with row() and return an empty layer when nothing
 * matches, which callers test.
 */
#include "game/make/MakeJiangZhiTable.h"

namespace {

JiangZhiPour row(int n) {
    JiangZhiPour p;
    p.layer = "cailiao" + std::to_string(n);
    p.step = n == 1 ? JIANGZHI_STEP_TOPPING1 : JIANGZHI_STEP_TOPPING2;
    p.next = n == 1 ? JIANGZHI_STEP_TOPPING2 : JIANGZHI_STEP_FINISH;
    p.animation = "jiqi_zhuangshi_cailiao_" + std::to_string(n) + "_animate.csb";
    p.sound = n == 1 ? "jijiang.mp3" : "satang.mp3";
    return p;
}

}  // namespace

JiangZhiPour MakeJiangZhiTable::pourAt(int step) {
    if (step == JIANGZHI_STEP_TOPPING1)
        return row(1);
    if (step == JIANGZHI_STEP_TOPPING2)
        return row(2);
    return {};
}

JiangZhiPour MakeJiangZhiTable::pourOf(const std::string& name) {
    if (name == "cailiao1")
        return row(1);
    if (name == "cailiao2")
        return row(2);
    return {};
}

// Sprinkle tags follow the six drizzle tags, so tag 9 gives 9 - 6 = 3, "cailiao2_3.plist".
std::string MakeJiangZhiTable::sprinkleParticle(int tag) {
    return "cailiao2_" + std::to_string(tag - 6) + ".plist";
}
