#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine::layout::detail {

// Where the reader is in a file and the first thing wrong with it.
struct ReadErrors {
    std::string source;
    std::string first;
    // Keeps the first failure; returns false so callers can `return errors.fail(...)`.
    bool fail(const std::string& where, const std::string& what);
    bool failed() const { return !first.empty(); }
};

// Typed reads of one JSON object's fields. Each getter leaves `out` empty when the field is absent and
// records a failure when it is present with the wrong type; `finish` refuses fields nobody asked for,
// so a misspelt field is an error rather than silently ignored.
class Fields {
public:
    Fields(const rapidjson::Value& object, std::string where, ReadErrors& errors);

    bool ok() const { return !mErrors.failed(); }
    const std::string& where() const { return mWhere; }
    ReadErrors& errors() const { return mErrors; }
    void setWhere(std::string where) { mWhere = std::move(where); }
    bool has(const char* name) const;
    // The raw value, marked as read; null when absent.
    const rapidjson::Value* take(const char* name);

    void string(const char* name, std::optional<std::string>& out);
    void number(const char* name, std::optional<float>& out);
    // Times and lengths keep double precision, as the clock does.
    void seconds(const char* name, std::optional<double>& out);
    void integer(const char* name, std::optional<int>& out, int min, int max);
    void boolean(const char* name, std::optional<bool>& out);
    void vec2(const char* name, std::optional<Vec2>& out);
    void size(const char* name, std::optional<Size>& out);
    void rect(const char* name, std::optional<Rect>& out);
    void color3(const char* name, std::optional<Color3B>& out);
    void color4(const char* name, std::optional<Color4B>& out);
    // A number (both axes) or [x, y].
    void scale(const char* name, std::optional<Vec2>& out);

    bool finish();
    bool fail(const std::string& what) { return mErrors.fail(mWhere, what); }
    bool failField(const char* name, const std::string& what);

private:
    const rapidjson::Value& mObject;
    std::string mWhere;
    ReadErrors& mErrors;
    std::vector<std::string> mTaken;
};

// Conversions used by fields and timeline keys; false when the value has another shape.
bool readFloats(const rapidjson::Value& v, float* out, std::size_t count);
bool readColor(const rapidjson::Value& v, std::uint8_t* out, std::size_t count);
bool readScale(const rapidjson::Value& v, Vec2& out);

}  // namespace engine::layout::detail
