#include "game/frame/VexoMain.h"

#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureProvider.h"
#include "engine/settings/SettingsStore.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/privacy/YinSiView.h"
#include "game/promo/AppManager.h"
#include "game/state/VexoLocalManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"

bool VexoMain::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    VexoMain().onRun();
    // The frame's own sounds and the consent dialog's, first of all: the dialog plays its sound
    // as it opens.
    VexoSoundManager::getInstance()->onPreloadEffects(
        {YinSiView::kOpenSound, VexoButtonLayer::kClickSound, VexoButtonLayer::kNextSound,
         YinSiView::kAgreeSound});
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
    // The first screens of a run have no loading view to decode behind: their pictures are
    // queued as early as can be, to be decoded beside their build, and the logo's (with the
    // loading view's that follows it) while the consent dialog is shown.
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    engine::TextureProvider* textures = director->getTextureProvider();
    const auto queueLogo = [screens, textures] {
        screens->prefetchScene(SCENE_LOGO);
        if (textures)
            textures->prefetch({LoadingView::kBackdrop, LoadingView::kLogo});
    };
    if (engine::SettingsStore::getInstance()->getBoolForKey("yinsi_agree", false)) {
        queueLogo();
        screens->changeScene(SCENE_LOGO, false);
    } else if (VexoMainLayer* main = VexoMainLayer::getInstance()) {
        if (textures)
            textures->prefetch(engine::StudioLoader::listPictures({YinSiView::kFile}));
        main->addUINode(YinSiView::create());
        queueLogo();
    }
    return true;
}

void VexoMain::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // The host may end the app while it is away: let a settings write in progress land (this
    // writes nothing that was not changed).
    engine::SettingsStore::getInstance()->flush();
}

void VexoMain::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

void VexoMain::onRun() {
    // Before the layers: the button bar takes its more-games button when it is first built.
    VexoSceneTable::fillAll();
    engine::registerStudioMediaTypes();
    // Screen changes behind the loading view drop the parsed studio files with the textures.
    engine::StudioLoader::installPurgeHook();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath("common");
    files->addSearchPath("sound");
    files->addSearchPath("particle");
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Node* layers[] = {VexoBgLayer::getInstance(), VexoMainLayer::getInstance(),
                              VexoButtonLayer::getInstance(), VexoUiLayer::getInstance(),
                              VexoEffectLayer::getInstance()};
    for (engine::Node* layer : layers) {
        if (layer)
            scene->addChild(layer, 0);
    }
    VexoLocalManager::getInstance()->onReadLocal();
}
