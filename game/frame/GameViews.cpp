/*
 * Connects the frame to the game's concrete views by storing functions in the shared slots of
 * VexoViewSlots, so that a view can be made through a slot without naming its class. Nothing is
 * built at registration; a view is created each time its slot is called.
 */
#include "game/frame/GameViews.h"

#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoViewSlots.h"
#include "game/pack/DressUpView.h"
#include "game/pack/PrintScreenView.h"
#include "game/pack/SaveFaceView.h"
#include "game/pack/ShowView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/TuiChuView.h"
#include "game/screens/HomeView.h"
#include "game/screens/PingFenManager.h"
#include "game/screens/SeleteView.h"

void GameViews::registerAll() {
    VexoViewSlots::exitDialog = []() -> engine::Node* { return TuiChuView::create(); };
    VexoViewSlots::moreGamesButton = []() -> engine::Node* { return MoreGamesBtnView::create(); };
    VexoViewSlots::printScreen = []() -> engine::Node* { return PrintScreenView::create(); };
    VexoViewSlots::beforeSelect = [] { PingFenManager::getInstance()->check_add_pingfen(); };
    VexoViewSlots::saveFace = [](engine::Node* packagingScreen) {
        // A null pointer or a screen of another class fails the cast, and nothing is saved.
        if (auto* screen = dynamic_cast<SaveFaceView*>(packagingScreen))
            screen->onSaveFace();
    };
    // The return type is spelled out because the branches return pointers to different classes.
    VexoViewSlots::screen = [](int scene) -> engine::Node* {
        switch (scene) {
            case SCENE_HOME:
                return HomeView::create();
            case SCENE_SELECT:
                return SeleteView::create();
            case SCENE_DRESSUP:
                return DressUpView::create();
            case SCENE_SHOW:
                return ShowView::create();
            default:
                return nullptr;  // the machine screen is not built yet
        }
    };
}

void GameViews::clearAll() {
    VexoViewSlots::exitDialog = nullptr;
    VexoViewSlots::moreGamesButton = nullptr;
    VexoViewSlots::printScreen = nullptr;
    VexoViewSlots::screen = nullptr;
    VexoViewSlots::beforeSelect = nullptr;
    VexoViewSlots::saveFace = nullptr;
    // registerAll does not fill this slot, so a function put there by other code is not restored
    // by calling registerAll again.
    VexoViewSlots::makeGameOver = nullptr;
}
