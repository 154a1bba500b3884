/*
 * Takes the screenshot and brings two events together for each request: the end of the file write
 * and the end of a short delay. printScreen() makes a new capture and forgets the old write;
 * savePrintScreen() and sendEmailPrintScreen() set the mode and start or join a write. Both events
 * then call tellWhenReady(), and the later one tells the host. Press and Write are shared objects,
 * so the call-backs can still use them after the manager has been reset.
 */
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
// The holder is a function-local static, made on first use, so it is ready even when it is reached
// during the set-up of other globals.
std::unique_ptr<PrintScreenManager>& instance() {
    static std::unique_ptr<PrintScreenManager> value;
    return value;
}
// Ties the manager to the engine's State reset, which drops the capture and the flags; the next
// getInstance() makes a new one.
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
    write_ = nullptr;  // the new picture is written anew; an older write still tells its presses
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
    // Drawn from back to front: the main layer goes over the background, and the pop-ups over
    // both.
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
    // A picture that is already written or still being written is not written twice. A second
    // press skips this block and shares the write in write_.
    if (!saved_ && !write_) {
        std::string path;
        if (VexoSDKManager::getSDPictures(&path)) {
            // An empty path ends the request here, before a Press exists, so the host is not told;
            // saved_ stays false and a later press asks for the path again.
            if (path.empty()) {
                ENGINE_LOG_DEBUG("screenshot: the host gave no path, nothing is saved");
                return;
            }
            write_ = startWrite(path);
            if (!write_)
                return;
        } else {
            // No place to ask for: nothing can be written, and the host hears of the press.
            saved_ = true;
        }
    }
    // The host hears of the press that asked, even when a second press comes sooner.
    auto press = std::make_shared<Press>();
    // The mode is copied into the press because mode_ may change during the delay. With "photo"
    // and then "email" pressed 0.1 s later, each press still reports its own mode.
    press->mode = mode_;
    std::shared_ptr<Write> write = write_;
    // A press joins the waiting list only while the write runs. After a finished write its timer
    // alone is enough.
    if (write && !write->finished)
        write->waiting.push_back(press);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(kHostCallDelay),
                                                  engine::CallFunc::create([press, write] {
                                                      // If the write ended at 0.1 s, this call at 0.3 s
                                                      // tells the host. If it takes until 0.8 s, this call
                                                      // only marks the time as up, and onWritten() does
                                                      // the telling.
                                                      press->timeUp = true;
                                                      tellWhenReady(press, write);
                                                  }),
                                                  nullptr));
    }
}

std::shared_ptr<PrintScreenManager::Write> PrintScreenManager::startWrite(const std::string& path) {
    auto write = std::make_shared<Write>();
    write->path = path;
    // The host's own place, used exactly as given.
    const bool started =
        capture_ && capture_->saveToFile(path, [write](bool ok) { onWritten(write, ok); });
    if (!started) {
        ENGINE_LOG_INFO("screenshot: no picture for \"%s\"; the host is not told", path.c_str());
        return nullptr;
    }
    return write;
}

void PrintScreenManager::onWritten(const std::shared_ptr<Write>& write, bool ok) {
    write->finished = true;
    write->ok = ok;
    // The list is moved out first, so the presses are let go on failure too and the loop below
    // works on its own copy.
    std::vector<std::shared_ptr<Press>> waiting = std::move(write->waiting);
    // Read from the holder and not through getInstance(), which would make a new manager after a
    // reset.
    PrintScreenManager* manager = instance().get();
    // A newer capture has replaced or cleared write_, so an older write must not mark the newer
    // picture as saved or clear its write.
    const bool current = manager && manager->write_ == write;
    if (!ok) {
        ENGINE_LOG_INFO("screenshot: \"%s\" was not written; the host is not told",
                        write->path.c_str());
        if (current)
            manager->write_ = nullptr;  // a later press tries again
        return;
    }
    ENGINE_LOG_DEBUG("screenshot: written to \"%s\"", write->path.c_str());
    if (current)
        manager->saved_ = true;
    for (const auto& press : waiting)
        tellWhenReady(press, write);
}

void PrintScreenManager::tellWhenReady(const std::shared_ptr<Press>& press,
                                       const std::shared_ptr<Write>& write) {
    // The told flag keeps a press to one report, although both the timer and the write may call
    // here.
    if (press->told || !press->timeUp)
        return;
    // A null write means there is no file to wait for, and the press goes through on its timer
    // alone.
    if (write && !(write->finished && write->ok))
        return;
    press->told = true;
    PrintScreenManager* manager = getInstance();
    // Puts back the mode of this press, since savePrintScreening() chooses the host call by mode_
    // and a later press may have changed it.
    manager->setMode(press->mode);
    manager->savePrintScreening();
}

void PrintScreenManager::savePrintScreening() {
    if (mode_ == kModePhoto)
        VexoSDKManager::savePrintScreen();
    else if (mode_ == kModeEmail)
        VexoSDKManager::sendEmailPrintScreen();
}
