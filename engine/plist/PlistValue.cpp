/*
 * Builds property-list values and converts them on reading. The factories for numbers and booleans
 * also store the written text, so reading one as a string needs no conversion, and the scalar
 * accessors choose by the type tag. A conversion that is impossible ends in the caller's fallback.
 * Arrays and dictionaries sit behind shared pointers to const data, so copies of a value share
 * them.
 */
#include "engine/plist/PlistValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

PlistValue PlistValue::fromString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::fromInteger(long long i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = i;
    v.real_ = static_cast<double>(i);
    v.text_ = std::to_string(i);
    return v;
}

PlistValue PlistValue::fromReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    // std::to_string writes six decimals, so 0.5 reads back as "0.500000".
    v.text_ = std::to_string(d);
    return v;
}

PlistValue PlistValue::fromBool(bool b) {
    PlistValue v;
    v.type_ = Type::Boolean;
    v.bool_ = b;
    v.text_ = b ? "true" : "false";
    return v;
}

PlistValue PlistValue::fromArray(Array a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::make_shared<const Array>(std::move(a));
    return v;
}

PlistValue PlistValue::fromDictionary(Dictionary d) {
    PlistValue v;
    v.type_ = Type::Dictionary;
    v.dict_ = std::make_shared<const Dictionary>(std::move(d));
    return v;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
        case Type::Integer:
        case Type::Real:
        case Type::Boolean:
            return text_;
        default:
            return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
        case Type::Integer:
        case Type::Real:
            return real_;
        case Type::Boolean:
            return bool_ ? 1 : 0;
        case Type::String: {
            const char* begin = text_.c_str();
            char* end = nullptr;
            errno = 0;
            const double d = std::strtod(begin, &end);
            // Only the start has to be a number: "12px" gives 12, while "px" and "1e999" give the
            // fallback.
            if (end == begin || errno == ERANGE || !std::isfinite(d))
                return fallback;
            return d;
        }
        default:
            return fallback;
    }
}

long long PlistValue::asInteger(long long fallback) const {
    if (type_ == Type::Integer)
        return integer_;
    // NaN marks "no number". The bounds lie just inside the range of long long, where the cast is
    // defined; it cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
    const double d = asReal(std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
        return fallback;
    return static_cast<long long>(d);
}

int PlistValue::asInt(int fallback) const {
    // The marker lies below the range of int, so a failed conversion and a value such as
    // 3000000000 both take the fallback.
    const long long v = asInteger(std::numeric_limits<long long>::min());
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return bool_;
        case Type::Integer:
        case Type::Real:
            return real_ != 0;
        case Type::String:
            // Case counts: "True" gives the fallback.
            if (text_ == "true" || text_ == "YES" || text_ == "1")
                return true;
            if (text_ == "false" || text_ == "NO" || text_ == "0")
                return false;
            return fallback;
        default:
            return fallback;
    }
}

const PlistValue::Array& PlistValue::asArray() const {
    // Static, so the returned reference stays valid after the call.
    static const Array empty;
    return array_ ? *array_ : empty;
}

const PlistValue::Dictionary& PlistValue::asDictionary() const {
    static const Dictionary empty;
    return dict_ ? *dict_ : empty;
}

}  // namespace engine
