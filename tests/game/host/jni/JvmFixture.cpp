/*
 * Starts one JVM inside the test process when it is first needed and keeps it for every later
 * call. The other methods reach it through env() and call static methods of the Java GameHost
 * class, with text converted on the way in and out.
 */
#include "tests/game/host/jni/JvmFixture.h"

#include <gtest/gtest.h>

#include "game/host/jni/JavaText.h"

namespace {
JavaVM* gVm = nullptr;
// A JNIEnv belongs to one thread, so it is valid only on the thread that started the JVM.
JNIEnv* gEnv = nullptr;
}  // namespace

JavaVM* JvmFixture::vm() {
    if (!gVm) {
        static std::string classPath = std::string("-Djava.class.path=") + HOST_PROBE_JAR;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&gVm, &env, &args) != JNI_OK) {
            ADD_FAILURE() << "the JVM did not start";
            return nullptr;
        }
        gEnv = static_cast<JNIEnv*>(env);
    }
    return gVm;
}

JNIEnv* JvmFixture::env() {
    vm();
    return gEnv;
}

std::string JvmFixture::takeCalls() {
    JNIEnv* e = env();
    jclass cls = e->FindClass("org/donutshop/host/GameHost");
    jmethodID id = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto calls = static_cast<jstring>(e->CallStaticObjectMethod(cls, id));
    std::string text = javatext::fromJava(e, calls);
    // The test thread does not return to Java, where local references would be freed, so they are
    // released by hand.
    e->DeleteLocalRef(calls);
    e->DeleteLocalRef(cls);
    return text;
}

void JvmFixture::callWithText(const char* method, const std::string& text) {
    JNIEnv* e = env();
    jclass cls = e->FindClass("org/donutshop/host/GameHost");
    jmethodID id = e->GetStaticMethodID(cls, method, "(Ljava/lang/String;)V");
    jstring arg = javatext::toJava(e, text);
    e->CallStaticVoidMethod(cls, id, arg);
    // The exception is printed and cleared here, so it cannot upset the JNI calls that follow.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "GameHost." << method << " threw";
    }
    e->DeleteLocalRef(arg);
    e->DeleteLocalRef(cls);
}
