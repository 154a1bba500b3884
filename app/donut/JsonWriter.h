#pragma once

#include <string>

namespace donut {

// Appends JSON values to a string, for the program's replies and dumps. Strings are always
// written as valid JSON: control characters are escaped and bytes that are not UTF-8 become
// U+FFFD, whatever a node name, a label or a downloaded text holds. Numbers that are not finite
// are written as 0.
class JsonWriter {
  public:
    explicit JsonWriter(std::string* out) : out_(out) {}

    JsonWriter& raw(const char* text) {
        *out_ += text;
        return *this;
    }
    JsonWriter& raw(char c) {
        out_->push_back(c);
        return *this;
    }
    // `"key": ` (the key written as a string).
    JsonWriter& key(const char* name);
    JsonWriter& string(const std::string& text);
    JsonWriter& integer(long long value);
    // Up to `digits` significant digits (six for window pixels).
    JsonWriter& number(double value, int digits = 6);
    JsonWriter& boolean(bool value) { return raw(value ? "true" : "false"); }
    JsonWriter& null() { return raw("null"); }

  private:
    std::string* out_;
};

}  // namespace donut
