#include "game/frame/GameReset.h"

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/frame/GameViews.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/host/VexoSDKManager.h"
#include "game/pack/PrintScreenManager.h"
#include "game/pack/VexoEatManager.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/VexoWebService.h"
#include "game/screens/PingFenManager.h"
#include "game/state/LanguageManager.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoSoundManager.h"

void GameReset::resetAll() {
    engine::HttpClient::getInstance()->cancelAll();
    engine::Director::getInstance()->reset();
    VexoScreenManager::resetInstance();
    VexoData::resetInstance();
    VexoLocalManager::resetInstance();
    LanguageManager::resetInstance();
    AppManager::resetInstance();
    VexoSoundManager::resetInstance();
    VexoSDKManager::setBackend(nullptr);
    VexoHeadManager::resetInstance();
    VexoBgLayer::resetInstance();
    VexoMainLayer::resetInstance();
    VexoUiLayer::resetInstance();
    VexoEffectLayer::resetInstance();
    VexoButtonLayer::resetInstance();
    VexoEffectManager::resetInstance();
    YinSiZhengCeManager::resetInstance();
    AchievementManager::resetInstance();
    PingFenManager::resetInstance();
    PrintScreenManager::resetInstance();
    VexoEatManager::resetInstance();
    MoreGamesView::resetPictureNumber();
    GameViews::clearAll();
    engine::SettingsStore::getInstance()->close();
    engine::FileUtils::getInstance()->reset();
    VexoWebService::setBaseUrl("");
    engine::AudioEngine::setCurrent(nullptr);
}
