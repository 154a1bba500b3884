/*
 * Runs each host call in the same order: find resolves environment, class and method, the static
 * method is called, a pending Java exception is cleared, and the local references are deleted.
 * Nothing is cached between calls, so each one works with the environment of the thread it runs
 * on.
 */
#include "game/host/jni/JniHostBackend.h"

#include "engine/core/Log.h"
#include "game/host/jni/JavaText.h"

JniHostBackend::JniHostBackend(JavaVM* vm, std::string helperClass)
    : vm_(vm), helperClass_(std::move(helperClass)) {}

// On success the caller owns the class reference in cls and must delete it; the method id needs no
// release.
bool JniHostBackend::find(const char* method, const char* signature, JNIEnv** env, jclass* cls,
                          jmethodID* id) {
    if (!vm_)
        return false;
    void* raw = nullptr;
    // GetEnv only reports an existing attachment and does not attach the thread.
    if (vm_->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK || !raw) {
        ENGINE_LOG_WARN("host call %s skipped: this thread is not attached to the JVM", method);
        return false;
    }
    *env = static_cast<JNIEnv*>(raw);
    *cls = (*env)->FindClass(helperClass_.c_str());
    if (!*cls) {
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called until it is cleared.
        clearException(*env, method);
        return false;
    }
    *id = (*env)->GetStaticMethodID(*cls, method, signature);
    if (!*id) {
        clearException(*env, method);
        (*env)->DeleteLocalRef(*cls);
        return false;
    }
    return true;
}

void JniHostBackend::clearException(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck())
        return;
    env->ExceptionClear();
    ENGINE_LOG_DEBUG("host call %s: Java exception cleared", method);
}

bool JniHostBackend::callVoid(const char* method, const char* signature) {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!find(method, signature, &env, &cls, &id))
        return false;
    env->CallStaticVoidMethod(cls, id);
    clearException(env, method);
    // Deleted by hand because local references otherwise live until control returns to Java, and
    // could pile up over repeated calls.
    env->DeleteLocalRef(cls);
    return true;
}

bool JniHostBackend::callVoidWithText(const char* method, const char* signature,
                                      const std::string& text) {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
    if (!find(method, signature, &env, &cls, &id))
        return false;
    jstring arg = javatext::toJava(env, text);
    // The method was found but not called, so this also counts as a failed call.
    if (!arg) {
        clearException(env, method);
        env->DeleteLocalRef(cls);
        return false;
    }
    env->CallStaticVoidMethod(cls, id, arg);
    clearException(env, method);
    env->DeleteLocalRef(arg);
    env->DeleteLocalRef(cls);
    return true;
}

bool JniHostBackend::callText(const char* method, const char* signature, std::string* answer) {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
    answer->clear();
    if (!find(method, signature, &env, &cls, &id))
        return false;
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    // The result of a call that threw must not be used; as null it reads as "", and the function
    // still returns true because the method was reached.
    if (env->ExceptionCheck()) {
        clearException(env, method);
        result = nullptr;
    }
    *answer = javatext::fromJava(env, result);
    if (result)
        env->DeleteLocalRef(result);
    env->DeleteLocalRef(cls);
    return true;
}
