// The functions the host's JVM calls in the game's native library: its load entry, which
// installs the JNI bridge, and the installed-apps call back of the host's APPListManager.
#include <jni.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/host/APPListManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/host/jni/JavaText.h"
#include "game/host/jni/JniHostBackend.h"

namespace {
std::unique_ptr<JniHostBackend> gJniBackend;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    ENGINE_LOG_DEBUG("main: native library loaded");
    gJniBackend = std::make_unique<JniHostBackend>(vm, JniHostBackend::kHelperClass);
    VexoSDKManager::setBackend(gJniBackend.get());
    return JNI_VERSION_1_6;
}

// org.donutshop.host.APPListManager.setAppList(String): the package ids of the apps installed
// on the device, joined by ",". Runs on the calling (game) thread.
extern "C" JNIEXPORT void JNICALL Java_org_donutshop_host_APPListManager_setAppList(JNIEnv* env,
                                                                                    jclass,
                                                                                    jstring list) {
    APPListManager::setAppList(javatext::fromJava(env, list));
}
