#pragma once

#include <jni.h>

#include <string>

#include "game/host/HostBackend.h"

// The bridge to the Android host: every call looks up a static method of the host's helper
// class by name and JNI signature on the calling thread's JNI environment, calls it and
// releases its local references. A class or method that cannot be found (or a thread that is
// not attached to the JVM) skips the call; a Java exception is cleared and logged.
class JniHostBackend : public HostBackend {
  public:
    // `helperClass` is the JNI class path, for example "org/donutshop/host/GameHost".
    JniHostBackend(JavaVM* vm, std::string helperClass);

    bool callVoid(const char* method, const char* signature) override;
    bool callVoidWithText(const char* method, const char* signature,
                          const std::string& text) override;
    bool callText(const char* method, const char* signature, std::string* answer) override;

    // The class path of the host's helper class that the game's own library uses.
    static constexpr const char* kHelperClass = "org/donutshop/host/GameHost";

  private:
    // The environment, class and method for a call; false (and no references held) when any
    // of them is missing.
    bool find(const char* method, const char* signature, JNIEnv** env, jclass* cls, jmethodID* id);
    static void clearException(JNIEnv* env, const char* method);

    JavaVM* vm_;
    std::string helperClass_;
};
