/*
 * Reads typed fields out of decoded value maps and falls back to a default or an empty container
 * when a field is absent or of another kind. The keyed readers share one path: lookup finds the
 * entry, its kind is checked, noteWrongKind reports a mismatch, and the value or the fallback is
 * returned. Number conversion sits in toInt, so keyed and direct reads follow the same rules.
 * Nothing is stored between calls here; the once-only logging is left to the engine's logger.
 */
#include "keltra/services/ValueHelper.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace Keltra {

using engine::Value;

namespace {

// Points into the map itself, without a copy, so the result lasts only as long as that entry. The
// peek functions depend on this to return references.
const Value* lookup(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A field the server sent with another kind than the client reads: the default is used, and the drift
// is logged once per key and kind so it shows without flooding. Null counts as absent. Only the key and
// the kinds are logged, never the value.
void noteWrongKind(const std::string& key, const Value& value, const char* wanted) {
    if (value.getType() == Value::Type::None) return;
    const char* actual = engine::valueTypeName(value.getType());
    // The first string identifies the message for logOnce. It holds the key and both kinds, so one
    // field read as a number in one place and as a string in another is reported for each.
    engine::logOnce(engine::LogLevel::Warning, std::string("value-kind:") + key + ":" + wanted + ":" + actual,
                    "ValueHelper: field \"" + key + "\" is of type " + actual + ", read as " + wanted +
                        "; using the default");
}

// Must list the same kinds that toInt converts. A kind missing here would be logged as using the
// default although it was converted; an extra one would hide a real fallback.
bool isNumber(Value::Type type) {
    return type == Value::Type::Integer || type == Value::Type::Float || type == Value::Type::Double ||
           type == Value::Type::Boolean;
}

// A plain cast of a NaN or out-of-range double is undefined behaviour.
int truncateToInt(double d, int defaultValue) {
    if (std::isnan(d)) return defaultValue;
    // The limits are tested before the cast and also catch the infinities. 3000000000.0 gives
    // INT_MAX, while -3.9 passes both tests and is cut to -3.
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
    if (!v) return defaultValue;
    // This only logs. For a wrong kind, toInt then reaches its default branch and returns
    // defaultValue.
    if (!isNumber(v->getType())) noteWrongKind(key, *v, "number");
    return toInt(*v, defaultValue);
}

bool ValueHelper::getBool(const engine::ValueMap& map, const std::string& key, bool defaultValue) {
    const Value* v = lookup(map, key);
    if (!v) return defaultValue;
    if (v->getType() == Value::Type::Boolean) return v->asBool();
    noteWrongKind(key, *v, "boolean");
    return defaultValue;
}

std::string ValueHelper::getString(const engine::ValueMap& map, const std::string& key,
                                   const std::string& defaultValue) {
    const Value* v = lookup(map, key);
    if (!v) return defaultValue;
    if (v->getType() == Value::Type::String) return v->asString();
    noteWrongKind(key, *v, "string");
    return defaultValue;
}

engine::ValueMap ValueHelper::getMap(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    if (!v) return {};
    // There is no early return after the warning: the empty result for another kind comes from
    // asValueMap itself. The vector and peek readers work the same way.
    if (v->getType() != Value::Type::Map) noteWrongKind(key, *v, "map");
    return v->asValueMap();
}

engine::ValueVector ValueHelper::getVector(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    if (!v) return {};
    if (v->getType() != Value::Type::Vector) noteWrongKind(key, *v, "vector");
    return v->asValueVector();
}

const engine::ValueMap& ValueHelper::peekMap(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    // The returned reference has to outlive this call, so it comes from the shared null value; a
    // local empty map would leave it dangling.
    if (!v) return Value::Null.asValueMap();
    if (v->getType() != Value::Type::Map) noteWrongKind(key, *v, "map");
    return v->asValueMap();
}

const engine::ValueVector& ValueHelper::peekVector(const engine::ValueMap& map, const std::string& key) {
    const Value* v = lookup(map, key);
    if (!v) return Value::Null.asValueVector();
    if (v->getType() != Value::Type::Vector) noteWrongKind(key, *v, "vector");
    return v->asValueVector();
}

// Without a key there is nothing to name in a log line, so a wrong kind falls back silently.
engine::ValueMap ValueHelper::toMap(const Value& value, const engine::ValueMap& defaultValue) {
    return value.getType() == Value::Type::Map ? value.asValueMap() : defaultValue;
}

}  // namespace Keltra
