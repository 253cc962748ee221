#pragma once
// A property-list value: what the XML property-list files hold.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ValueVector vec) : v_(std::make_shared<ValueVector>(std::move(vec))) {}
    Value(ValueMap map) : v_(std::make_shared<ValueMap>(std::move(map))) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Conversions never fail: a value of another type reads as 0, false or empty. Numbers
    // beyond an integer's range clamp to it; NaN reads as 0.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const;
    std::string asString() const;

    // Empty containers for a value of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns the value into a vector if it is not one
    ValueMap& asValueMap();        // turns the value into a map if it is not one

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    // Containers are shared_ptr so Value stays cheap to move and the type can be recursive.
    std::variant<std::monostate, bool, int64_t, double, std::string,
                 std::shared_ptr<ValueVector>, std::shared_ptr<ValueMap>> v_;
};

}  // namespace engine
