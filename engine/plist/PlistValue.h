#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One value of a property list: a string, an integer, a real, a boolean, an array or a
// dictionary. The accessors convert where the property-list habit allows it (a real read as an
// integer is truncated, a string read as a number is parsed, "true"/"false" strings are
// booleans) and give the fallback otherwise; they never throw.
class PlistValue {
  public:
    enum class Type { None, String, Integer, Real, Boolean, Array, Dictionary };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue fromString(std::string s);
    static PlistValue fromInteger(long long v);
    static PlistValue fromReal(double v);
    static PlistValue fromBool(bool v);
    static PlistValue fromArray(Array a);
    static PlistValue fromDictionary(Dictionary d);

    Type getType() const { return type_; }
    bool isNone() const { return type_ == Type::None; }

    std::string asString(const std::string& fallback = "") const;
    long long asInteger(long long fallback = 0) const;
    int asInt(int fallback = 0) const;
    double asReal(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asReal(fallback)); }
    bool asBool(bool fallback = false) const;
    // The elements or members; empty for other types.
    const Array& asArray() const;
    const Dictionary& asDictionary() const;

  private:
    Type type_ = Type::None;
    std::string text_;  // strings, and the written form of numbers
    double real_ = 0;
    long long integer_ = 0;
    bool bool_ = false;
    std::shared_ptr<const Array> array_;
    std::shared_ptr<const Dictionary> dict_;
};

using ValueMap = PlistValue::Dictionary;
using ValueVector = PlistValue::Array;

}  // namespace engine
