#pragma once

#include <rapidjson/document.h>

#include <string>

namespace Keltra {

// Typed readers with defaults over the members of a JSON object, used by the master-data loaders. A
// missing member, or a value that is not an object, reads as null and gives the default.
class RapidjsonHelper {
public:
    // Integers of any width keep their low 32 bits; other numbers are truncated towards zero (saturated
    // at the int range).
    static int getInt(const rapidjson::Value& object, const char* name, int defaultValue);
    // Any number; one beyond the float range becomes an infinity of its sign.
    static float getFloat(const rapidjson::Value& object, const char* name, float defaultValue);
    // JSON strings only.
    static std::string getString(const rapidjson::Value& object, const char* name,
                                 const std::string& defaultValue);

    // The same rules applied to a value found by other means; null reads as missing.
    static int toInt(const rapidjson::Value* value, int defaultValue);
    static float toFloat(const rapidjson::Value* value, float defaultValue);
    static std::string toString(const rapidjson::Value* value, const std::string& defaultValue);
};

}  // namespace Keltra
