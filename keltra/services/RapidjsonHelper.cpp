/*
 * Reads numbers and strings out of JSON without trusting their type. The named getters look the
 * member up once and pass a pointer, null when it is absent, to the matching converter, which
 * holds the rules for defaults and ranges.
 */
#include "keltra/services/RapidjsonHelper.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Keltra {

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // FindMember asserts on a non-object, and a damaged file must not abort the game.
    if (!object.IsObject() || !name) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

int RapidjsonHelper::getInt(const rapidjson::Value& object, const char* name, int defaultValue) {
    return toInt(member(object, name), defaultValue);
}

float RapidjsonHelper::getFloat(const rapidjson::Value& object, const char* name, float defaultValue) {
    return toFloat(member(object, name), defaultValue);
}

std::string RapidjsonHelper::getString(const rapidjson::Value& object, const char* name,
                                       const std::string& defaultValue) {
    return toString(member(object, name), defaultValue);
}

int RapidjsonHelper::toInt(const rapidjson::Value* v, int defaultValue) {
    if (!v || !v->IsNumber()) return defaultValue;
    if (v->IsInt64()) return static_cast<int>(static_cast<std::uint32_t>(v->GetInt64()));
    // Reached for values above the signed 64-bit range. In both integer branches 4294967297 wraps
    // to 1.
    if (v->IsUint64()) return static_cast<int>(static_cast<std::uint32_t>(v->GetUint64()));
    const double d = v->GetDouble();
    if (std::isnan(d)) return defaultValue;
    // Limits are tested before the cast, because converting an out-of-range double to int is
    // undefined. Within them -2.9 becomes -2.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

float RapidjsonHelper::toFloat(const rapidjson::Value* v, float defaultValue) {
    if (!v || !v->IsNumber()) return defaultValue;
    const double d = v->GetDouble();
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

std::string RapidjsonHelper::toString(const rapidjson::Value* v, const std::string& defaultValue) {
    if (!v || !v->IsString()) return defaultValue;
    // The explicit length keeps any zero characters inside the string.
    return std::string(v->GetString(), v->GetStringLength());
}

}  // namespace Keltra
