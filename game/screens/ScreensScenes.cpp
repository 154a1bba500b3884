// The scenes of the front screens: home and the model selection, both without the button bar.
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/screens/HomeView.h"
#include "game/screens/PingFenManager.h"
#include "game/screens/SeleteView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry home;
    home.barVisible = false;
    // The first arrival of a run starts the music and the policy text's download.
    home.before = [] {
        VexoData* data = VexoData::getInstance();
        if (!data->getFirstHome()) {
            VexoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
            YinSiZhengCeManager::getInstance()->addYinSiHttp();
            data->setFirstHome(true);
        }
        VexoEffectLayer::getInstance()->setIsScreenStar(true);
    };
    home.build = [] { return static_cast<engine::Node*>(HomeView::create()); };
    home.studioFiles = {"kc_bj.csb",
                        "kc.csb",
                        "kefu/kefu_shu_btn.csb",
                        "moregames/moregames.csb",
                        "apps/add_more_anim_node.csb",
                        "yinsizhengce/yinsizhengce_shuping.csb",
                        "rateus/rateus_shu.csb"};
    // The policy viewer's button.
    home.sounds = {"doudou.mp3"};
    VexoSceneTable::setEntry(SCENE_HOME, home);

    VexoSceneEntry select;
    select.barVisible = false;
    select.before = [] { PingFenManager::getInstance()->check_add_pingfen(); };
    select.build = [] { return static_cast<engine::Node*>(SeleteView::create()); };
    select.studioFiles = {"xz_bj.csb", "xz.csb"};
    VexoSceneTable::setEntry(SCENE_SELECT, select);
});

}  // namespace
