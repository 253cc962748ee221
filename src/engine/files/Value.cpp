/*
 * Implements reading, changing and comparing of property-list values held in a variant. The const
 * accessors switch on the stored type and fall back to a neutral result, so callers need no type
 * check first. Copies of a Value share one container through its shared_ptr, and the non-const
 * container accessors detach it before handing out a reference.
 */
#include "engine/files/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// The const accessors return references, so their empty results need objects that outlive the
// call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
}  // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Integer: return std::get<int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(v_);
        // The match is exact: "True" and "yes" read as false.
        return s == "true" || s == "YES" || s == "1";
    }
    default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Real: {
        // Converting an out-of-range double is undefined: clamp it; NaN reads as missing.
        const double d = std::get<double>(v_);
        if (std::isnan(d)) return 0;
        // As a double this literal rounds up to 2^63, one past the largest int64_t, so >= is
        // needed to catch that value.
        if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    case Type::String: return std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10);
    default: return 0;
    }
}

int Value::asInt() const {
    // Clamping happens in 64 bits, before narrowing: 3000000000 gives 2147483647.
    return static_cast<int>(std::clamp<int64_t>(asInt64(), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::String: return std::strtod(std::get<std::string>(v_).c_str(), nullptr);
    default: return 0.0;
    }
}

float Value::asFloat() const {
    const double d = asDouble();
    if (std::isnan(d)) return 0.0f;
    // Infinity becomes the largest float, so the result is finite.
    return static_cast<float>(std::clamp(d, -double(std::numeric_limits<float>::max()),
                                         double(std::numeric_limits<float>::max())));
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Boolean: return std::get<bool>(v_) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int64_t>(v_));
    // to_string prints six decimals: 0.5 gives "0.500000".
    case Type::Real: return std::to_string(std::get<double>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() == Type::Vector) return *std::get<std::shared_ptr<ValueVector>>(v_);
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (getType() == Type::Map) return *std::get<std::shared_ptr<ValueMap>>(v_);
    return kEmptyMap;
}

// A value of another type is replaced by an empty vector, losing its old content. Use the returned
// reference before copying this Value, as a later copy shares the same container.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) v_ = std::make_shared<ValueVector>();
    auto& p = std::get<std::shared_ptr<ValueVector>>(v_);
    if (p.use_count() > 1) p = std::make_shared<ValueVector>(*p);  // copy on write
    return *p;
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) v_ = std::make_shared<ValueMap>();
    auto& p = std::get<std::shared_ptr<ValueMap>>(v_);
    // The copy is one level deep: nested containers stay shared until they are changed themselves.
    if (p.use_count() > 1) p = std::make_shared<ValueMap>(*p);  // copy on write
    return *p;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place, so Integer 1 and Real 1.0 differ.
    if (getType() != o.getType()) return false;
    switch (getType()) {
    case Type::Null: return true;
    case Type::Boolean: return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Type::Integer: return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
    case Type::Real: return std::get<double>(v_) == std::get<double>(o.v_);
    case Type::String: return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    // Compares the elements, not the pointers, so separately built containers can be equal.
    case Type::Vector: return asValueVector() == o.asValueVector();
    case Type::Map: return asValueMap() == o.asValueMap();
    }
    return false;
}

}  // namespace engine
