#pragma once

#include <jni.h>

#include <string>

// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions speak a modified
// UTF-8 that differs for characters outside the Basic Multilingual Plane and for NUL, so the
// bridge converts through UTF-16 itself. Invalid UTF-8 becomes U+FFFD instead of reaching Java.
namespace javatext {

// A new local reference to a Java string holding `text`; null when the JVM cannot make one.
jstring toJava(JNIEnv* env, const std::string& text);
// The text of a Java string as UTF-8; "" for null.
std::string fromJava(JNIEnv* env, jstring value);

// The conversions themselves, testable without a JVM.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace javatext
