/*
 * Pure lookups for the fryer: picture names and the state of one side by tick count.
 */
#include "game/make/MakeYouZhaTable.h"

std::string MakeYouZhaTable::ringPicture(int look, int yangShi, int yanSe) {
    int picture = 1;
    // Raw chocolate (yanSe 2) gives picture 5, golden plain gives 2; other looks keep 1, whatever
    // the flavour.
    if (look == YOUZHA_TYPE_RAW)
        picture = yanSe + 3;
    else if (look == YOUZHA_TYPE_FRIED)
        picture = yanSe + 1;
    return "dount/JQ/YZcaozuo/youzhacao/pingfangyouzha" + std::to_string(yangShi) + "_" +
           std::to_string(picture) + ".png";
}

YouZhaSide MakeYouZhaTable::side(int ticks) {
    YouZhaSide s;
    s.percent = ticks < 0 ? 0 : (ticks > kFullTicks ? kFullTicks : ticks);
    if (s.percent >= kGoldenTicks) {
        s.bar1Shown = false;
        s.look = YOUZHA_TYPE_FRIED;
        s.step = YOUZHA_STEP_DONE;
        s.green = YouZhaLight::Blinking;
        s.sound = "lvdeng.mp3";
    }
    // Must follow the golden block, since from 85 on it overwrites the look, step, light and sound
    // set there.
    if (s.percent >= kBurntTicks) {
        s.bar2Shown = false;
        s.look = YOUZHA_TYPE_BURNT;
        s.step = YOUZHA_STEP_BURNT;
        s.green = YouZhaLight::Still;
        s.red = s.percent >= kFullTicks ? YouZhaLight::Still : YouZhaLight::Blinking;
        s.sound = "hongdeng.mp3";
    }
    return s;
}
