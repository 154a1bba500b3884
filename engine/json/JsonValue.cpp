/*
 * Answers type questions and conversions over a borrowed nlohmann value, testing the pointer and
 * the stored type before reading so that the library's type errors are not reached. Lookups give a
 * new view into the same tree or a null view, so a chain like root["a"][3].asInt(7) runs to its
 * end and yields 7 when a step is missing. Integer reads go through asInt64, and asInt then
 * narrows its result.
 */
#include "engine/json/JsonValue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

bool JsonValue::isNull() const {
    return !value_ || value_->is_null();
}
bool JsonValue::isBool() const {
    return value_ && value_->is_boolean();
}
bool JsonValue::isNumber() const {
    return value_ && value_->is_number();
}
bool JsonValue::isInteger() const {
    if (!value_ || !value_->is_number())
        return false;
    if (value_->is_number_integer())
        return true;
    // A number stored as a double can still count: 2.0 passes and 2.5 does not. The finite test is
    // needed because trunc leaves infinity equal to itself.
    const double d = value_->get<double>();
    return std::isfinite(d) && std::trunc(d) == d;
}
bool JsonValue::isString() const {
    return value_ && value_->is_string();
}
bool JsonValue::isArray() const {
    return value_ && value_->is_array();
}
bool JsonValue::isObject() const {
    return value_ && value_->is_object();
}

JsonValue JsonValue::operator[](const std::string& key) const {
    if (!isObject())
        return JsonValue();
    auto it = value_->find(key);
    return it == value_->end() ? JsonValue() : JsonValue(&*it);
}

bool JsonValue::has(const std::string& key) const {
    return isObject() && value_->contains(key);
}

JsonValue JsonValue::operator[](size_t index) const {
    // The library's const operator[] does not check bounds, so the index has to be tested first.
    if (!isArray() || index >= value_->size())
        return JsonValue();
    return JsonValue(&(*value_)[index]);
}

size_t JsonValue::size() const {
    return (isArray() || isObject()) ? value_->size() : 0;
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> out;
    if (!isObject())
        return out;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.push_back(it.key());
    return out;
}

bool JsonValue::asBool(bool fallback) const {
    return isBool() ? value_->get<bool>() : fallback;
}

int64_t JsonValue::asInt64(int64_t fallback) const {
    if (!isNumber())
        return fallback;
    // is_number_integer is also true for unsigned storage, which the parser uses for non-negative
    // literals. Those take the next branch, where a value above the int64_t maximum gives the
    // fallback instead of turning negative.
    if (value_->is_number_integer() && !value_->is_number_unsigned())
        return value_->get<int64_t>();
    if (value_->is_number_unsigned()) {
        const uint64_t u = value_->get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? fallback
                   : static_cast<int64_t>(u);
    }
    const double d = value_->get<double>();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return fallback;
    // Casting an out-of-range double is undefined, so this must stay behind the test above; -2.7
    // becomes -2.
    return static_cast<int64_t>(d);
}

int JsonValue::asInt(int fallback) const {
    if (!isNumber())
        return fallback;
    // The inner fallback lies below the range of int, so a number asInt64 rejects, such as 1e30,
    // fails the next test and gives the caller's fallback.
    const int64_t v = asInt64(std::numeric_limits<int64_t>::min());
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(v);
}

double JsonValue::asDouble(double fallback) const {
    return isNumber() ? value_->get<double>() : fallback;
}

std::string JsonValue::asString(const std::string& fallback) const {
    return isString() ? value_->get<std::string>() : fallback;
}

const char* JsonValue::typeName() const {
    if (!value_)
        return "missing";
    return value_->type_name();
}

std::string JsonValue::dump() const {
    if (!value_)
        return "";
    // Replace invalid UTF-8 instead of throwing while writing.
    return value_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
