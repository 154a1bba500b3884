// The machine scene: its screen, and its next button, which hides itself and sends the two
// finished donuts off to the packaging screen.
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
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
    make.next = [](engine::Node* screen) {
        VexoButtonLayer::getInstance()->onNextVisible(false);
        if (auto* machine = dynamic_cast<MakeView*>(screen))
            machine->addGameOver();
    };
    VexoSceneTable::setEntry(SCENE_MAKE, make);
});

}  // namespace
