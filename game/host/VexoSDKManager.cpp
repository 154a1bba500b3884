/*
 * Forwards host requests to the installed backend as a method name plus a JNI signature, and drops
 * them while no backend is set. The borrowed backend pointer is the only state kept here, so
 * whoever owns the object must replace or clear it before destroying it. A language answer is
 * parsed and checked before it reaches LanguageManager, while the privacy viewer goes straight
 * into the running scene.
 */
#include "game/host/VexoSDKManager.h"

#include <cctype>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "game/host/HostBackend.h"
#include "game/privacy/YinSiZhengCeKuangView.h"
#include "game/promo/AppManager.h"
#include "game/state/LanguageManager.h"

namespace {

HostBackend* gBackend = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoSDKManager",
                                          [] { VexoSDKManager::setBackend(nullptr); });

constexpr const char* kVoid = "()V";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTakesText = "(Ljava/lang/String;)V";

void callVoid(const char* method) {
    if (gBackend)
        gBackend->callVoid(method, kVoid);
}

}  // namespace

void VexoSDKManager::setBackend(HostBackend* backend) {
    gBackend = backend;
}
HostBackend* VexoSDKManager::getBackend() {
    return gBackend;
}

void VexoSDKManager::onExit() {
    callVoid("onExit");
}
void VexoSDKManager::showCommon() {
    callVoid("showCommon");
}
void VexoSDKManager::onCommon() {
    callVoid("onCommon");
}
void VexoSDKManager::onAllInit() {
    callVoid("onAllInit");
}
void VexoSDKManager::savePrintScreen() {
    callVoid("savePrintScreen");
}
void VexoSDKManager::sendEmailPrintScreen() {
    callVoid("sendEmailPrintScreen");
}

int VexoSDKManager::readLeadingNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        // The cast is needed because isdigit is undefined for negative char values. "12ab" gives
        // 12; "" and "-3" give 0.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value at INT_MAX or below before the next multiplication,
        // so the long long cannot overflow on a long run of digits.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

void VexoSDKManager::getLanguage() {
    if (!gBackend)
        return;
    std::string answer;
    if (!gBackend->callText("getLanguage", kText, &answer))
        return;
    const int language = readLeadingNumber(answer);
    // An answer without a leading digit arrives here as 0.
    if (!LanguageManager::isLanguage(language)) {
        ENGINE_LOG_WARN("host language answer \"%s\" is not a language; keeping language %d",
                        answer.c_str(), LanguageManager::getInstance()->getCurrentLanguage());
        return;
    }
    LanguageManager::getInstance()->setCurrentLanguage(language);
}

void VexoSDKManager::onApp(const std::string& link, bool download) {
    const bool ownType = AppManager::getInstance()->getOwnType();
    ENGINE_LOG_DEBUG("onApp: download = %d, own type = %d", download ? 1 : 0, ownType ? 1 : 0);
    if (!gBackend)
        return;
    // Both flags must be set for "onDownApp"; a download request without the own-type flag still
    // goes out as "onApp".
    gBackend->callVoidWithText(download && ownType ? "onDownApp" : "onApp", kTakesText, link);
}

bool VexoSDKManager::getSDPictures(std::string* path) {
    // Cleared first, so a caller that ignores a false result finds no stale path.
    path->clear();
    if (!gBackend)
        return false;
    return gBackend->callText("getSDPictures", kText, path);
}

void VexoSDKManager::onYinSiZhengCe() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    if (YinSiZhengCeKuangView* viewer = YinSiZhengCeKuangView::create()) {
        // Reuses the z-order of the last child, or 0 in an empty scene, so that the viewer follows
        // what is already there.
        const int last =
            scene->getChildren().empty() ? 0 : scene->getChildren().back()->getLocalZOrder();
        scene->addChild(viewer, last);
    }
}
