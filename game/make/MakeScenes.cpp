// The machine scene: its screen, and its next button, which hides itself and sends the two
// finished donuts off to the packaging screen.
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/MakeStepTable.h"
#include "game/make/MakeView.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry make;
    make.build = [] { return static_cast<engine::Node*>(MakeView::create()); };
    // The screen, then its stations in the order of a level.
    make.studioFiles = {"jiqi_bj.csb",
                        "jiqi.csb",
                        "chengjiu_title.csb",
                        "jiqi_title.csb",
                        "jiqi_hemian.csb",
                        "jiqi_hemian_ui.csb",
                        "jiqi_hemian_mianfen_1_animate.csb",
                        "jiqi_hemian_niunai_1_animate.csb",
                        "jiqi_hemian_jidan_animate.csb",
                        "jiqi_hemian_huangyou_animate.csb",
                        "jiqi_hemian_tang_animate.csb",
                        "jiqi_animate_1_2.csb",
                        "jiqi_xingzhuang.csb",
                        "jiqi_animate_2_3.csb",
                        "jiqi_youzha.csb",
                        "jiqi_animate_3_4.csb",
                        "jiqi_zhuangshi.csb",
                        "jiqi_zhuangshi_cailiao_1_animate.csb",
                        "jiqi_zhuangshi_cailiao_2_animate.csb",
                        "jiqi_animate_4_5_1.csb",
                        "jiqi_animate_4_5_2.csb"};
    // The conveyor, the stations' own in the order of a level, then those of drags, sparkles,
    // the bar's screenshot pop-up and an achievement reached.
    make.sounds = {MakeStepTable::kConveyorSound,
                   "daomianfen.mp3",
                   "daoyeti.mp3",
                   "jidanpo.mp3",
                   "jiaobanji.mp3",
                   "kaizhamen.mp3",
                   "yamian.mp3",
                   "paiqi.mp3",
                   "dahuo.mp3",
                   "youzha.mp3",
                   "lvdeng.mp3",
                   "hongdeng.mp3",
                   "jijiang.mp3",
                   "satang.mp3",
                   "anniuA.mp3",
                   "dress.mp3",
                   "xiangji.mp3",
                   "hecai.mp3"};
    make.next = [](engine::Node* screen) {
        VexoButtonLayer::getInstance()->onNextVisible(false);
        if (auto* machine = dynamic_cast<MakeView*>(screen))
            machine->addGameOver();
    };
    VexoSceneTable::setEntry(SCENE_MAKE, make);
});

}  // namespace
