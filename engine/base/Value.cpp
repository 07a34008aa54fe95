/*
 * A value that holds one of several types: mType tells which member of mField is live. Strings are
 * built in place inside mField, while vectors and maps live on the heap and belong to the value.
 * Each change of content therefore goes through release() and leaves tag and field in step. The
 * as...() readers convert between numeric types and fall back to zero or an empty object on a
 * mismatch, and describe() writes the whole tree as text.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

namespace engine {

const Value Value::Null;

namespace {

// Shared empties let the const readers return a reference even when the type does not match.
const std::string kEmptyString;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Plain casts of out-of-range floating values are undefined; clamp first.
int doubleToInt(double d) {
    // NaN must go first: it fails both comparisons below and would reach the undefined cast.
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(d);
}

float doubleToFloat(double d) {
    // Beyond the range of float the result is infinity, so 1e39 becomes +inf. NaN fails both tests
    // and passes through the cast as NaN.
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

// NaN equals NaN here, so that every value equals its own copy.
bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

unsigned char clampToByte(long long v) {
    return static_cast<unsigned char>(std::clamp(v, 0LL, 255LL));
}

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Declared ahead because describeMap() and describe() call each other for nested values.
void describe(const Value& v, std::string& out);

// Entries sorted by key, so the text is stable whatever order the map holds them in.
template <class Map, class WriteKey>
void describeMap(const Map& map, std::string& out, WriteKey writeKey) {
    std::vector<const typename Map::value_type*> entries;
    for (const auto& e : map)
        entries.push_back(&e);
    // String keys sort as text, so "10" comes before "9"; integer keys sort by number.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out += '{';
    bool first = true;
    for (const auto* e : entries) {
        if (!first) out += ',';
        first = false;
        writeKey(e->first);
        out += ':';
        describe(e->second, out);
    }
    out += '}';
}

void describe(const Value& v, std::string& out) {
    char buf[64];
    switch (v.getType()) {
        case Value::Type::None:
            out += "null";
            return;
        case Value::Type::Byte:
            std::snprintf(buf, sizeof buf, "byte(%u)", static_cast<unsigned>(v.asByte()));
            out += buf;
            return;
        case Value::Type::Integer:
            out += std::to_string(v.asInt());
            return;
        case Value::Type::Float:
            // Nine significant digits tell any two floats apart, and seventeen do so for doubles
            // below. 0.1f reads 0.100000001f, the suffix marking it as a float.
            std::snprintf(buf, sizeof buf, "%.9gf", static_cast<double>(v.asFloat()));
            out += buf;
            return;
        case Value::Type::Double:
            std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
            out += buf;
            return;
        case Value::Type::Boolean:
            out += v.asBool() ? "true" : "false";
            return;
        case Value::Type::String:
            appendQuoted(out, v.asString());
            return;
        case Value::Type::Vector: {
            out += '[';
            bool first = true;
            for (const Value& e : v.asValueVector()) {
                if (!first) out += ',';
                first = false;
                describe(e, out);
            }
            out += ']';
            return;
        }
        case Value::Type::Map:
            describeMap(v.asValueMap(), out, [&](const std::string& k) { appendQuoted(out, k); });
            return;
        case Value::Type::IntKeyMap:
            // Integer keys stay unquoted, which tells {1:...} from a string-keyed {"1":...}.
            describeMap(v.asIntKeyMap(), out, [&](int k) { out += std::to_string(k); });
            return;
    }
}

}  // namespace

// A null pointer becomes an empty string, since building a std::string from null is undefined.
Value::Value(const char* v) : Value(std::string(v ? v : "")) {}

Value::Value(std::string v) : mType(Type::String) {
    // Constructed in place because no string exists in mField yet; an assignment would work on an
    // object that was never built.
    new (&mField.string) std::string(std::move(v));
}

Value::Value(std::string_view v) : mType(Type::String) {
    new (&mField.string) std::string(v);
}

Value::Value(ValueVector v) : mType(Type::Vector) {
    // Owned from here on; release() deletes it.
    mField.vector = new ValueVector(std::move(v));
}

Value::Value(ValueMap v) : mType(Type::Map) {
    mField.map = new ValueMap(std::move(v));
}

Value::Value(ValueMapIntKey v) : mType(Type::IntKeyMap) {
    mField.intKeyMap = new ValueMapIntKey(std::move(v));
}

Value::Value(const Value& other) : mType(Type::None) {
    copyFrom(other);
}

// Gives this value its own deep copy. If copying throws, the old content is still intact, because
// clear() runs only afterwards.
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own container.
        Value copy(other);
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The content is taken out before clear(), since `other` may be an element of the
        // container that clear() deletes.
        Value taken(std::move(other));
        clear();
        moveFrom(taken);
    }
    return *this;
}

void Value::clear() noexcept {
    release();
    // Without the new tag, a second release() would free the same content again.
    mType = Type::None;
    mField.integer = 0;
}

// Frees what the value owns and leaves its fields stale; clear() or the destructor follow.
void Value::release() noexcept {
    switch (mType) {
        case Type::String:
            // A string placed in mField is not destroyed automatically, so its destructor is
            // called by hand.
            mField.string.~basic_string();
            break;
        case Type::Vector:
            delete mField.vector;
            break;
        case Type::Map:
            delete mField.map;
            break;
        case Type::IntKeyMap:
            delete mField.intKeyMap;
            break;
        default:
            break;
    }
}

// Expects that this value owns nothing, as whatever mField held is overwritten without being
// freed. Containers are copied element by element, nested values included, so the cost grows with
// the whole tree.
void Value::copyFrom(const Value& other) {
    switch (other.mType) {
        case Type::String:
            new (&mField.string) std::string(other.mField.string);
            break;
        case Type::Vector:
            mField.vector = new ValueVector(*other.mField.vector);
            break;
        case Type::Map:
            mField.map = new ValueMap(*other.mField.map);
            break;
        case Type::IntKeyMap:
            mField.intKeyMap = new ValueMapIntKey(*other.mField.intKeyMap);
            break;
        default:
            copyPlainField(other);
            break;
    }
    // Set last: if an allocation above throws, the tag does not claim content that was never
    // built.
    mType = other.mType;
}

// Expects `other` to hold a string and this value to own nothing.
void Value::moveStringFrom(Value& other) noexcept {
    new (&mField.string) std::string(std::move(other.mField.string));
    // A moved-from string is still a live object and must be destroyed before `other` is marked as
    // None.
    other.mField.string.~basic_string();
    mType = Type::String;
    other.mType = Type::None;
    other.mField.integer = 0;
}

// Booleans do not count as numbers, although the numeric readers turn them into 0 or 1.
bool Value::isNumber() const {
    switch (mType) {
        case Type::Byte:
        case Type::Integer:
        case Type::Float:
        case Type::Double:
            return true;
        default:
            return false;
    }
}

unsigned char Value::asByte() const {
    switch (mType) {
        case Type::Byte:
            return mField.byte;
        case Type::Integer:
            return clampToByte(mField.integer);
        case Type::Float:
        case Type::Double:
            // Goes through int so that huge values saturate: 1e12 becomes INT_MAX and then 255.
            // NaN gives 0.
            return clampToByte(doubleToInt(asDouble()));
        case Type::Boolean:
            return mField.boolean ? 1 : 0;
        default:
            return 0;
    }
}

// Strings are not parsed: a value holding "12" yields 0, as do None and the containers. Floating
// values saturate at the limits of int.
int Value::asInt() const {
    switch (mType) {
        case Type::Byte:
            return mField.byte;
        case Type::Integer:
            return mField.integer;
        case Type::Float:
            return doubleToInt(mField.floatValue);
        case Type::Double:
            return doubleToInt(mField.doubleValue);
        case Type::Boolean:
            return mField.boolean ? 1 : 0;
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (mType) {
        case Type::Float:
            return mField.floatValue;
        case Type::Double:
            return doubleToFloat(mField.doubleValue);
        default:
            // Integers above 2^24 may lose precision here: 16777217 becomes 16777216.
            return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (mType) {
        case Type::Byte:
            return mField.byte;
        case Type::Integer:
            return mField.integer;
        case Type::Float:
            return mField.floatValue;
        case Type::Double:
            return mField.doubleValue;
        case Type::Boolean:
            return mField.boolean ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

// Tests the stored number itself, so 0.5 is true although asInt() gives 0. NaN is true as well,
// and a string is false whatever its text.
bool Value::asBool() const {
    switch (mType) {
        case Type::Boolean:
            return mField.boolean;
        case Type::Byte:
            return mField.byte != 0;
        case Type::Integer:
            return mField.integer != 0;
        case Type::Float:
            return mField.floatValue != 0.0f;
        case Type::Double:
            return mField.doubleValue != 0.0;
        default:
            return false;
    }
}

const std::string& Value::asString() const {
    // The reference points into this value, so it must not be used once the value is changed or
    // destroyed.
    return mType == Type::String ? mField.string : kEmptyString;
}

const ValueVector& Value::asValueVector() const {
    return mType == Type::Vector ? *mField.vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return mType == Type::Map ? *mField.map : kEmptyMap;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return mType == Type::IntKeyMap ? *mField.intKeyMap : kEmptyIntKeyMap;
}

// Unlike the const reader, this one changes the value: any other content is discarded and replaced
// by an empty vector, so callers can append at once. Use the const overload for just looking.
ValueVector& Value::asValueVector() {
    if (mType != Type::Vector) *this = Value(ValueVector{});
    return *mField.vector;
}

ValueMap& Value::asValueMap() {
    // Also replaces an integer-keyed map, as the two map types are not converted into each other.
    if (mType != Type::Map) *this = Value(ValueMap{});
    return *mField.map;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (mType != Type::IntKeyMap) *this = Value(ValueMapIntKey{});
    return *mField.intKeyMap;
}

// Null means the key is absent or this is not a string-keyed map, whereas a stored None comes back
// as a pointer to it. The pointer is good only while that entry exists.
const Value* Value::find(std::string_view key) const {
    if (mType != Type::Map) return nullptr;
    auto it = mField.map->find(key);
    return it == mField.map->end() ? nullptr : &it->second;
}

// Missing keys yield the shared Null, so lookups can be chained: v["a"]["b"] is Null even when "a"
// is absent.
const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Null;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: Integer 1 and Double 1.0 are different.
    if (mType != other.mType) return false;
    switch (mType) {
        case Type::None:
            return true;
        case Type::Byte:
            return mField.byte == other.mField.byte;
        case Type::Integer:
            return mField.integer == other.mField.integer;
        case Type::Float:
            return sameNumber(mField.floatValue, other.mField.floatValue);
        case Type::Double:
            return sameNumber(mField.doubleValue, other.mField.doubleValue);
        case Type::Boolean:
            return mField.boolean == other.mField.boolean;
        case Type::String:
            return mField.string == other.mField.string;
        case Type::Vector:
            // Compares element by element, which comes back to this operator for nested values.
            return *mField.vector == *other.mField.vector;
        case Type::Map:
            return *mField.map == *other.mField.map;
        case Type::IntKeyMap:
            return *mField.intKeyMap == *other.mField.intKeyMap;
    }
    // Reached only if the tag is none of the listed types.
    return false;
}

// Meant for reading, not for telling types apart: Integer 5 and Double 5.0 both give 5.
std::string Value::getDescription() const {
    std::string out;
    describe(*this, out);
    return out;
}

// Returns string literals, so callers neither free nor copy them.
const char* valueTypeName(Value::Type type) {
    switch (type) {
        case Value::Type::None:
            return "none";
        case Value::Type::Byte:
            return "byte";
        case Value::Type::Integer:
            return "integer";
        case Value::Type::Float:
            return "float";
        case Value::Type::Double:
            return "double";
        case Value::Type::Boolean:
            return "boolean";
        case Value::Type::String:
            return "string";
        case Value::Type::Vector:
            return "vector";
        case Value::Type::Map:
            return "map";
        case Value::Type::IntKeyMap:
            return "int-key map";
    }
    return "?";
}

}  // namespace engine
