#include "game/pack/PrintScreenManager.h"

#include "engine/core/ResetRegistry.h"

#include <memory>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/math/Color.h"
#include "engine/scene/Scene.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/host/VexoSDKManager.h"

namespace {
std::unique_ptr<PrintScreenManager>& instance() {
    static std::unique_ptr<PrintScreenManager> value;
    return value;
}
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "PrintScreenManager",
                                          [] { PrintScreenManager::resetInstance(); });
}  // namespace

PrintScreenManager* PrintScreenManager::getInstance() {
    auto& value = instance();
    if (!value)
        value.reset(new PrintScreenManager());
    return value.get();
}

void PrintScreenManager::resetInstance() {
    instance().reset();
}

engine::RenderTexture* PrintScreenManager::printScreen() {
    saved_ = false;
    if (!capture_) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        capture_ = engine::RenderTexture::create(static_cast<int>(win.width),
                                                 static_cast<int>(win.height));
    }
    // A capture still shown by an earlier pop-up must not be drawn into itself.
    capture_->removeFromParentAndCleanup(false);
    // Cleared first: a reused capture would otherwise keep the last picture where the layers
    // leave the screen transparent.
    capture_->beginWithClear(engine::Color4B(0, 0, 0, 0));
    capture_->visitNode(VexoBgLayer::getInstance());
    capture_->visitNode(VexoMainLayer::getInstance());
    capture_->visitNode(VexoUiLayer::getInstance());
    capture_->end();
    return capture_.get();
}

void PrintScreenManager::savePrintScreen() {
    mode_ = kModePhoto;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
    mode_ = kModeEmail;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
    if (!saved_) {
        std::string path;
        if (VexoSDKManager::getSDPictures(&path)) {
            if (path.empty()) {
                ENGINE_LOG_DEBUG("screenshot: the host gave no path, nothing is saved");
                return;
            }
            // The host's own place, used exactly as given.
            if (capture_) {
                capture_->saveToFile(path, [path](bool ok) {
                    if (ok)
                        ENGINE_LOG_DEBUG("screenshot: written to \"%s\"", path.c_str());
                });
            }
        }
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        // The host hears of the press that asked, even when a second press comes sooner.
        const int mode = mode_;
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHostCallDelay), engine::CallFunc::create([mode] {
                PrintScreenManager* manager = PrintScreenManager::getInstance();
                manager->setMode(mode);
                manager->savePrintScreening();
            }),
            nullptr));
    }
    saved_ = true;
}

void PrintScreenManager::savePrintScreening() {
    if (mode_ == kModePhoto)
        VexoSDKManager::savePrintScreen();
    else if (mode_ == kModeEmail)
        VexoSDKManager::sendEmailPrintScreen();
}
