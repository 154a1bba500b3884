#pragma once

#include <string>

// The host application's side of the bridge: static methods of the host's helper class, found
// by name and JNI signature. Each call reports whether the method could be found; when it
// could not, nothing was called.
class HostBackend {
  public:
    HostBackend() = default;
    HostBackend(const HostBackend&) = delete;
    HostBackend& operator=(const HostBackend&) = delete;
    virtual ~HostBackend() = default;

    // A method without arguments or result, signature "()V".
    virtual bool callVoid(const char* method, const char* signature) = 0;
    // A method taking one text, signature "(Ljava/lang/String;)V".
    virtual bool callVoidWithText(const char* method, const char* signature,
                                  const std::string& text) = 0;
    // A method answering a text, signature "()Ljava/lang/String;". A null answer reads as "".
    virtual bool callText(const char* method, const char* signature, std::string* answer) = 0;
};
