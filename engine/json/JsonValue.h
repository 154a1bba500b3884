#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A read-only view of one value of a parsed JSON document. Every accessor is total: a missing
// member, an index past the end or a value of another type gives the default that the caller
// passes (or a null view), never an exception. The view does not own the value: it is valid while
// the JsonDocument it came from lives.
class JsonValue {
  public:
    JsonValue() = default;
    explicit JsonValue(const nlohmann::json* value) : value_(value) {}

    bool isNull() const;  // also true for a missing member
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;  // a number without fraction part
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    // True when the view points at a value (a member that is present, even `null`).
    bool exists() const { return value_ != nullptr; }

    // Member of an object by name; a null view when this is no object or has no such member.
    JsonValue operator[](const std::string& key) const;
    JsonValue get(const std::string& key) const { return (*this)[key]; }
    bool has(const std::string& key) const;
    // Element of an array; a null view when this is no array or the index is past the end.
    JsonValue operator[](size_t index) const;
    // Number of elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    // Member names of an object in the document's order (sorted by name); empty otherwise.
    std::vector<std::string> keys() const;

    bool asBool(bool fallback = false) const;
    // Integers: a number with a fraction part is truncated towards zero; out-of-range values
    // and other types give the fallback.
    int asInt(int fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    std::string asString(const std::string& fallback = "") const;

    // A short name of the value's type for log lines ("object", "string", "missing" ...).
    const char* typeName() const;
    // The value written back as compact JSON text ("" for a missing value).
    std::string dump() const;

    const nlohmann::json* raw() const { return value_; }

  private:
    const nlohmann::json* value_ = nullptr;
};

}  // namespace engine
