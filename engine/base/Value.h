#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ValueMap.h"

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = FlatMap<std::string, Value>;
using ValueMapIntKey = FlatMap<int, Value>;

// The engine's dynamic value: what decoded server responses, stored game files and request bodies are
// made of. A tagged union with value semantics: strings are held in place (short ones need no
// allocation), containers behind a pointer, so moving a value never copies its contents.
class Value {
public:
    // The kinds that own memory come last, from String on; the destructor relies on it.
    enum class Type { None, Byte, Integer, Float, Double, Boolean, String, Vector, Map, IntKeyMap };

    // The shared null value, handed out by lookups that find nothing.
    static const Value Null;

    Value() noexcept : mType(Type::None) {}
    Value(unsigned char v) noexcept : mType(Type::Byte) { mField.byte = v; }
    Value(int v) noexcept : mType(Type::Integer) { mField.integer = v; }
    Value(float v) noexcept : mType(Type::Float) { mField.floatValue = v; }
    Value(double v) noexcept : mType(Type::Double) { mField.doubleValue = v; }
    Value(bool v) noexcept : mType(Type::Boolean) { mField.boolean = v; }
    Value(const char* v);
    Value(std::string v);
    Value(std::string_view v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);
    // A pointer other than a string would otherwise turn into a boolean.
    Value(std::nullptr_t) = delete;

    Value(const Value& other);
    Value(Value&& other) noexcept : mType(Type::None) { moveFrom(other); }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    // Scalars need no call; only strings and containers own memory.
    ~Value() {
        if (mType >= Type::String) release();
    }

    Type getType() const { return mType; }
    bool isNull() const { return mType == Type::None; }
    bool isNumber() const;

    // Numeric reads convert between the number kinds (and booleans as 0/1); every other kind reads as 0.
    // Conversions to integers truncate towards zero, saturate at the type's range and read NaN as 0.
    unsigned char asByte() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // True for a true boolean or a non-zero number.
    bool asBool() const;
    // The text of a string; an empty string for every other kind (no formatting).
    const std::string& asString() const;

    // The container when the value holds one; an empty container otherwise.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    // Mutable access for building values; a value of another kind becomes an empty container first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    // Map lookup: the entry's value, or Null when this is not a string-key map or the key is missing.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;

    // Deep comparison; values of different kinds are never equal (1 and 1.0 differ). A NaN equals a NaN,
    // so a value always equals its copy.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A compact JSON-like text for debugging. Never log values that may hold a session id.
    std::string getDescription() const;

private:
    void clear() noexcept;
    void release() noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;
    void moveStringFrom(Value& other) noexcept;
    // Copies a member that owns nothing by itself: a number, a boolean, or a container pointer.
    void copyPlainField(const Value& other) noexcept;

    Type mType;
    union Field {
        Field() noexcept : integer(0) {}
        ~Field() {}
        unsigned char byte;
        int integer;
        float floatValue;
        double doubleValue;
        bool boolean;
        std::string string;
        ValueVector* vector;
        ValueMap* map;
        ValueMapIntKey* intKeyMap;
    } mField;
};

inline void Value::copyPlainField(const Value& other) noexcept {
    switch (other.mType) {
        case Type::Vector:
            mField.vector = other.mField.vector;
            break;
        case Type::Map:
            mField.map = other.mField.map;
            break;
        case Type::IntKeyMap:
            mField.intKeyMap = other.mField.intKeyMap;
            break;
        case Type::Byte:
            mField.byte = other.mField.byte;
            break;
        case Type::Integer:
            mField.integer = other.mField.integer;
            break;
        case Type::Float:
            mField.floatValue = other.mField.floatValue;
            break;
        case Type::Double:
            mField.doubleValue = other.mField.doubleValue;
            break;
        case Type::Boolean:
            mField.boolean = other.mField.boolean;
            break;
        case Type::None:
        case Type::String:
            mField.integer = 0;
            break;
    }
}

// Inline because every container insertion moves a value, often more than once. This value must be None.
inline void Value::moveFrom(Value& other) noexcept {
    if (other.mType == Type::String) {
        // Out of line: inlined, it makes the optimiser see reads of a string that may not be there.
        moveStringFrom(other);
        return;
    }
    // Every other member is trivially copyable; container pointers change owner.
    copyPlainField(other);
    mType = other.mType;
    other.mType = Type::None;
    other.mField.integer = 0;
}

const char* valueTypeName(Value::Type type);

}  // namespace engine
