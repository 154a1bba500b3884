#pragma once

#include <jni.h>

#include <string>

// A real JVM for the bridge tests, started once per process through the invocation API with the
// stand-in host classes on its class path.
class JvmFixture {
  public:
    static JavaVM* vm();
    static JNIEnv* env();

    // Calls a static method of org.donutshop.host.GameHost from the test side.
    static std::string takeCalls();
    static void callWithText(const char* method, const std::string& text);
};
