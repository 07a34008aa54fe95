/*
 * Reads the fields of one JSON object with strict type and range checks. A reader makes a Fields
 * for the object, calls a getter for each field it knows and then finish(), which rejects whatever
 * was not asked for. Getters do not return a result: they fill an optional or record a failure in
 * the shared ReadErrors, which keeps the first one. Reading can therefore go on after a fault, and
 * the caller checks once at the end. The free functions at the bottom do the conversions for
 * numbers, colours and scales.
 */
#include "engine/layout/LayoutFields.h"

#include <algorithm>
#include <cmath>

namespace engine::layout::detail {

bool ReadErrors::fail(const std::string& where, const std::string& what) {
    if (first.empty()) first = where.empty() ? what : where + ": " + what;
    return false;
}

// The value must be a JSON object. It and the errors are kept by reference, so both must outlive
// this reader.
Fields::Fields(const rapidjson::Value& object, std::string where, ReadErrors& errors)
    : mObject(object), mWhere(std::move(where)), mErrors(errors) {
    // FindMember returns the first match only, so a repeated field would otherwise have its second
    // value silently ignored.
    std::vector<std::string> seen;
    for (auto it = mObject.MemberBegin(); it != mObject.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            fail("field '" + name + "' appears twice");
            return;
        }
        seen.push_back(std::move(name));
    }
}

bool Fields::has(const char* name) const {
    return mObject.FindMember(name) != mObject.MemberEnd();
}

// The name is marked as read whatever the value's type, so a badly typed field is reported for its
// type and not as unknown.
const rapidjson::Value* Fields::take(const char* name) {
    auto it = mObject.FindMember(name);
    if (it == mObject.MemberEnd()) return nullptr;
    mTaken.emplace_back(name);
    return &it->value;
}

bool Fields::failField(const char* name, const std::string& what) {
    return fail(std::string("field '") + name + "' " + what);
}

void Fields::string(const char* name, std::optional<std::string>& out) {
    if (const auto* v = take(name)) {
        if (v->IsString())
            out.emplace(v->GetString(), v->GetStringLength());
        else
            failField(name, "must be a string");
    }
}

void Fields::number(const char* name, std::optional<float>& out) {
    if (const auto* v = take(name)) {
        float f = 0;
        if (readFloats(*v, &f, 1))
            out = f;
        else
            failField(name, "must be a number");
    }
}

void Fields::seconds(const char* name, std::optional<double>& out) {
    if (const auto* v = take(name)) {
        // The finite test and the upper bound keep unusable times out of the clock arithmetic;
        // exactly 0 is accepted.
        if (v->IsNumber() && std::isfinite(v->GetDouble()) && v->GetDouble() >= 0 && v->GetDouble() <= 1e6)
            out = v->GetDouble();
        else
            failField(name, "must be a number of seconds, 0 or more");
    }
}

void Fields::integer(const char* name, std::optional<int>& out, int min, int max) {
    if (const auto* v = take(name)) {
        // IsInt is false for a number written with a fraction, so 3.0 is refused as well as 3.5.
        if (v->IsInt() && v->GetInt() >= min && v->GetInt() <= max)
            out = v->GetInt();
        else
            failField(name,
                      "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
}

void Fields::boolean(const char* name, std::optional<bool>& out) {
    if (const auto* v = take(name)) {
        if (v->IsBool())
            out = v->GetBool();
        else
            failField(name, "must be true or false");
    }
}

void Fields::vec2(const char* name, std::optional<Vec2>& out) {
    if (const auto* v = take(name)) {
        float f[2];
        if (readFloats(*v, f, 2))
            out = Vec2(f[0], f[1]);
        else
            failField(name, "must be [x, y]");
    }
}

void Fields::size(const char* name, std::optional<Size>& out) {
    if (const auto* v = take(name)) {
        float f[2];
        // The order matters: f is fully written only when readFloats succeeds, so its elements may
        // be looked at only after that.
        if (readFloats(*v, f, 2) && f[0] >= 0 && f[1] >= 0)
            out = Size(f[0], f[1]);
        else
            failField(name, "must be [width, height], neither negative");
    }
}

void Fields::rect(const char* name, std::optional<Rect>& out) {
    if (const auto* v = take(name)) {
        float f[4];
        if (readFloats(*v, f, 4) && f[2] >= 0 && f[3] >= 0)
            out = Rect(f[0], f[1], f[2], f[3]);
        else
            failField(name, "must be [x, y, width, height]");
    }
}

void Fields::color3(const char* name, std::optional<Color3B>& out) {
    if (const auto* v = take(name)) {
        std::uint8_t c[3];
        if (readColor(*v, c, 3))
            out = Color3B{c[0], c[1], c[2]};
        else
            failField(name, "must be [r, g, b] of whole numbers 0-255");
    }
}

void Fields::color4(const char* name, std::optional<Color4B>& out) {
    if (const auto* v = take(name)) {
        std::uint8_t c[4];
        if (readColor(*v, c, 4))
            out = Color4B(c[0], c[1], c[2], c[3]);
        else
            failField(name, "must be [r, g, b, a] of whole numbers 0-255");
    }
}

void Fields::scale(const char* name, std::optional<Vec2>& out) {
    if (const auto* v = take(name)) {
        Vec2 s;
        if (readScale(*v, s))
            out = s;
        else
            failField(name, "must be a number or [x, y]");
    }
}

// Call this after the last getter, since it compares the object's members with the names taken so
// far; has() does not count as taking. The errors are shared, so a failure recorded earlier by
// another reader also makes this false.
bool Fields::finish() {
    if (!ok()) return false;
    for (auto it = mObject.MemberBegin(); it != mObject.MemberEnd(); ++it) {
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        if (std::find(mTaken.begin(), mTaken.end(), name) == mTaken.end())
            return fail("unknown field '" + name + "'");
    }
    return true;
}

// A count of 1 expects a bare number, not an array of one; larger counts need an array of exactly
// that length. On failure the first elements of out may already be overwritten, so callers must
// use it only when this returns true.
bool readFloats(const rapidjson::Value& v, float* out, std::size_t count) {
    auto one = [](const rapidjson::Value& n, float& f) {
        if (!n.IsNumber()) return false;
        const double d = n.GetDouble();
        // The bound is tested on the double, before narrowing to float.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
        f = static_cast<float>(d);
        return true;
    };
    if (count == 1) return one(v, *out);
    if (!v.IsArray() || v.Size() != count) return false;
    for (rapidjson::SizeType i = 0; i < count; ++i)
        if (!one(v[i], out[i])) return false;
    return true;
}

bool readColor(const rapidjson::Value& v, std::uint8_t* out, std::size_t count) {
    if (!v.IsArray() || v.Size() != count) return false;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        // Out-of-range channels are refused instead of clamped: 256 fails the whole colour.
        if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255) return false;
        out[i] = static_cast<std::uint8_t>(v[i].GetInt());
    }
    return true;
}

bool readScale(const rapidjson::Value& v, Vec2& out) {
    float f[2];
    // The single number is tried first and used for both axes, so 2 becomes (2, 2) while [2, 3]
    // falls through to the pair.
    if (readFloats(v, f, 1)) {
        out = Vec2(f[0], f[0]);
        return true;
    }
    if (!readFloats(v, f, 2)) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

}  // namespace engine::layout::detail
