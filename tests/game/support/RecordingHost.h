/*
 * Stands in for the platform side in tests: calls go into one list in the order they arrive, and
 * text questions are answered from fields that a test may change beforehand.
 */
#pragma once

#include <string>
#include <vector>

#include "game/host/HostBackend.h"

// A host that records every call as "method" or "method arg" and answers from its fields.
class RecordingHost : public HostBackend {
  public:
    bool callVoid(const char* method, const char*) override {
        calls.push_back(method);
        return true;
    }
    bool callVoidWithText(const char* method, const char*, const std::string& text) override {
        calls.push_back(std::string(method) + " " + text);
        return true;
    }
    bool callText(const char* method, const char*, std::string* answer) override {
        calls.push_back(method);
        const std::string m = method;
        if (m == "getLanguage" && hasLanguage) {
            *answer = language;
            return true;
        }
        if (m == "getSDPictures") {
            *answer = picturePath;
            return true;
        }
        // Reached for other methods, and for getLanguage when hasLanguage is false; the answer is
        // then left as it was.
        return false;
    }

    std::vector<std::string> calls;
    std::string language = "2";
    bool hasLanguage = true;
    std::string picturePath;
};
