#include "keltra/services/ValueHelper.h"

#include <climits>
#include <cmath>

namespace Keltra {

using engine::Value;

namespace {

const Value* lookup(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A plain cast of a NaN or out-of-range double is undefined behaviour.
int truncateToInt(double d, int defaultValue) {
    if (std::isnan(d)) return defaultValue;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

int ValueHelper::toInt(const Value& value, int defaultValue) {
    switch (value.getType()) {
        case Value::Type::Integer:
            return value.asInt();
        case Value::Type::Float:
        case Value::Type::Double:
            return truncateToInt(value.asDouble(), defaultValue);
        case Value::Type::Boolean:
            return value.asBool() ? 1 : 0;
        default:
            return defaultValue;
    }
}

int ValueHelper::getInt(const engine::ValueMap& map, const std::string& key, int defaultValue) {
    const Value* v = lookup(map, key);
    return v ? toInt(*v, defaultValue) : defaultValue;
}

bool ValueHelper::getBool(const engine::ValueMap& map, const std::string& key, bool defaultValue) {
    const Value* v = lookup(map, key);
    return v && v->getType() == Value::Type::Boolean ? v->asBool() : defaultValue;
}

std::string ValueHelper::getString(const engine::ValueMap& map, const std::string& key,
                                   const std::string& defaultValue) {
    const Value* v = lookup(map, key);
    return v && v->getType() == Value::Type::String ? v->asString() : defaultValue;
}

engine::ValueMap ValueHelper::getMap(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    return v ? v->asValueMap() : engine::ValueMap();
}

engine::ValueVector ValueHelper::getVector(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    return v ? v->asValueVector() : engine::ValueVector();
}

const engine::ValueMap& ValueHelper::peekMap(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    return (v ? *v : Value::Null).asValueMap();
}

const engine::ValueVector& ValueHelper::peekVector(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    return (v ? *v : Value::Null).asValueVector();
}

engine::ValueMap ValueHelper::toMap(const Value& value, const engine::ValueMap& defaultValue) {
    return value.getType() == Value::Type::Map ? value.asValueMap() : defaultValue;
}

}  // namespace Keltra
