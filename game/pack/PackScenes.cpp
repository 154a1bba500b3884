// The packaging and show scenes and the screenshot pop-up of the button bar. Leaving the
// packaging screen, for whatever scene, freezes its filled box for the show; its next button
// goes on to the show, which hides the bar.
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoViewSlots.h"
#include "game/pack/DRESS_UP_LIST.h"
#include "game/pack/DressUpListView.h"
#include "game/pack/DressUpView.h"
#include "game/pack/PrintScreenView.h"
#include "game/pack/SaveFaceView.h"
#include "game/pack/ShowGirlView.h"
#include "game/pack/ShowView.h"
#include "game/state/VexoData.h"

namespace {

const VexoSceneTable::Registration kScenes([] {
    VexoSceneEntry dressUp;
    dressUp.build = [] { return static_cast<engine::Node*>(DressUpView::create()); };
    dressUp.studioFiles = {"baozhuang_bj.csb", "baozhuang.csb", "baozhuang_list.csb"};
    // The strip's icons are made in code: the boxes' at once, the ribbons' on their page.
    for (int kind : {DRESS_UP_LIST_HEZI, DRESS_UP_LIST_CAIDAI}) {
        for (int n = 1; n <= DressUpListView::kItemCount; ++n)
            dressUp.pictures.push_back(DressUpListView::itemPicture(kind, n));
    }
    // Drags, sparkles and the bar's screenshot pop-up.
    dressUp.sounds = {"anniuA.mp3", "dress.mp3", "xiangji.mp3"};
    dressUp.next = [](engine::Node*) {
        VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, true);
    };
    dressUp.leave = [](engine::Node* screen) {
        if (auto* packaging = dynamic_cast<SaveFaceView*>(screen))
            packaging->onSaveFace();
    };
    VexoSceneTable::setEntry(SCENE_DRESSUP, dressUp);

    VexoSceneEntry show;
    show.barVisible = false;
    show.build = [] { return static_cast<engine::Node*>(ShowView::create()); };
    // The screen, the girl eating and pleased, and the app pop-up that follows.
    show.studioFiles = {
        "chi_bj.csb",          "chi_chan_animate.csb",     "chi.csb",
        "chi_chi_aniamte.csb", "chi_xiao_animate.csd.csb", "apps/app_zhanshi_shu.csb"};
    // The packed box is built again from the box and ribbon chosen: their pictures were let go
    // of with the packaging screen.
    show.chosenPictures = [] {
        const VexoData* data = VexoData::getInstance();
        std::vector<std::string> names = SaveFaceView::boxPictures(data->getDressHeZi());
        const std::vector<std::string> ribbon =
            SaveFaceView::ribbonPictures(data->getDressCaiDai());
        names.insert(names.end(), ribbon.begin(), ribbon.end());
        return names;
    };
    // The girl's moods, the cheers and an achievement reached.
    show.sounds = {"xiao.mp3", ShowGirlView::kEatingLoop, "gaoxing.mp3", "shengqi.mp3",
                   "hecai.mp3"};
    VexoSceneTable::setEntry(SCENE_SHOW, show);

    VexoViewSlots::printScreen = []() -> engine::Node* { return PrintScreenView::create(); };
});

}  // namespace
