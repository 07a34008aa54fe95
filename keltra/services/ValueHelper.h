#pragma once

#include <string>

#include "engine/base/Value.h"

namespace Keltra {

// Typed readers with defaults over decoded value maps; every response handler picks its fields with
// these. A missing key or a value of the wrong kind gives the default, never an error; a wrong kind
// (not null) is logged once per key and kind, so a drift between the server and the client shows.
class ValueHelper {
public:
    // Integers as they are, floats and doubles truncated towards zero (saturated at the int range, NaN
    // gives the default), booleans as 0/1. Strings, even of digits, give the default.
    static int getInt(const engine::ValueMap& map, const std::string& key, int defaultValue);
    // Booleans only; the integers 0 and 1 give the default.
    static bool getBool(const engine::ValueMap& map, const std::string& key, bool defaultValue);
    static std::string getString(const engine::ValueMap& map, const std::string& key,
                                 const std::string& defaultValue);
    // A copy of the map or vector under the key; empty when missing or of another kind.
    static engine::ValueMap getMap(const engine::ValueMap& map, const std::string& key);
    static engine::ValueVector getVector(const engine::ValueMap& map, const std::string& key);
    // The same without a copy, for walking large answers: the map or vector under the key, or a shared
    // empty one. Valid as long as `map` is.
    static const engine::ValueMap& peekMap(const engine::ValueMap& map, const std::string& key);
    static const engine::ValueVector& peekVector(const engine::ValueMap& map, const std::string& key);

    // getInt's rules applied to a value itself.
    static int toInt(const engine::Value& value, int defaultValue);
    // A copy of the value's map, or of the default when the value is not a map.
    static engine::ValueMap toMap(const engine::Value& value, const engine::ValueMap& defaultValue);
};

}  // namespace Keltra
