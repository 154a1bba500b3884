/*
 * Turns a step into its station's node name and back, and picks the studio file, picture, node
 * name and sound of the conveyor transition into a step. Everything is computed from the
 * arguments, so callers may ask at any time and in any order.
 */
#include "game/make/MakeStepTable.h"

namespace {

std::string num(int value) {
    return std::to_string(value);
}

}  // namespace

std::string MakeStepTable::stationName(int step) {
    if (step >= MAKE_STEP_DOUGH && step <= MAKE_STEP_DECORATE)
        return "jiqi" + num(step - 1);
    return "";
}

int MakeStepTable::stationStep(const std::string& name) {
    // Searches with stationName itself, so the two directions cannot drift apart.
    for (int step = MAKE_STEP_DOUGH; step <= MAKE_STEP_DECORATE; ++step) {
        if (stationName(step) == name)
            return step;
    }
    return 0;
}

MakeTransition MakeStepTable::transition(int step, int donut, int yanSe, int yangShi) {
    MakeTransition t;
    switch (step) {
        case MAKE_STEP_MOLD:
            t.file = "jiqi_animate_1_2.csb";
            // The plain dough ball is picture 2, the chocolate one picture 1.
            t.picture = yanSe == 1 ? "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_2.png"
                                   : "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_1.png";
            break;
        case MAKE_STEP_FRY:
            t.file = "jiqi_animate_2_3.csb";
            // Two pictures per shape, plain then chocolate: shape 1 plain gives 2 + 1 - 2 = 1,
            // shape 4 chocolate gives 8 + 2 - 2 = 8.
            t.picture =
                "dount/JQ/XZcaozuo/chengxing/chengxing_" + num(2 * yangShi + yanSe - 2) + ".png";
            break;
        case MAKE_STEP_DECORATE:
            t.file = "jiqi_animate_3_4.csb";
            t.picture = "dount/JQ/ZScaozuo/" + num(yangShi) + "/3/tianquan_" + num(yanSe) + ".png";
            break;
        case MAKE_STEP_DONE:
            t.file = donut == 1 ? "jiqi_animate_4_5_1.csb" : "jiqi_animate_4_5_2.csb";
            t.nodeName = std::string(kTransitionName) + (donut == 1 ? "_1" : "_2");
            // Returns early to keep the donut's own node name, the empty picture and no conveyor
            // sound.
            return t;
        default:
            return t;
    }
    t.nodeName = kTransitionName;
    t.conveyorSound = true;
    return t;
}

std::string MakeStepTable::sparkleFile(int n) {
    return "xuanguan" + num(n) + ".plist";
}
