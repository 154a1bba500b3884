#pragma once

#include <cstddef>
#include <string>

namespace donut {

// Appends JSON values to a string, for the program's replies and dumps. Strings are always
// written as valid JSON: control characters are escaped and bytes that are not UTF-8 become
// U+FFFD, whatever a node name, a label or a downloaded text holds. Numbers that are not finite
// are written as 0.
class JsonWriter {
  public:
    explicit JsonWriter(std::string* out) : out_(out) {}

    // Text as it stands (a literal: its length is known without counting).
    template <size_t N>
    JsonWriter& raw(const char (&text)[N]) {
        out_->append(text, N - 1);
        return *this;
    }
    JsonWriter& raw(char c) {
        out_->push_back(c);
        return *this;
    }
    // `"key": ` (the key as it stands: the program's own names).
    template <size_t N>
    JsonWriter& key(const char (&name)[N]) {
        out_->push_back('"');
        out_->append(name, N - 1);
        out_->append("\": ", 3);
        return *this;
    }
    JsonWriter& key(const std::string& name);
    JsonWriter& string(const std::string& text);
    JsonWriter& integer(long long value);
    // Up to `digits` significant digits (six for window pixels).
    JsonWriter& number(double value, int digits = 6);
    JsonWriter& boolean(bool value) {
        out_->append(value ? "true" : "false", value ? 4 : 5);
        return *this;
    }
    JsonWriter& null() { return raw("null"); }

  private:
    std::string* out_;
};

}  // namespace donut
