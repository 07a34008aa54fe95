#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A value of an XML property list: what the atlas descriptions of texture packers are written in.
struct PlistValue {
    enum class Type { Null, Bool, Integer, Real, String, Array, Dict };

    Type type = Type::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string string;  // also the text of <date> and <data> elements
    std::vector<PlistValue> array;
    std::vector<std::pair<std::string, PlistValue>> dict;  // in file order; a repeated key: the last wins

    // Defined where the type is complete: clang will not instantiate `dict`'s members before that.
    PlistValue();
    PlistValue(const PlistValue&);
    PlistValue(PlistValue&&) noexcept;
    PlistValue& operator=(const PlistValue&);
    PlistValue& operator=(PlistValue&&) noexcept;
    ~PlistValue();

    bool isDict() const { return type == Type::Dict; }
    // Null when this is not a dict or the key is missing.
    const PlistValue* find(std::string_view key) const;
    // Numbers convert between integer and real; strings are not parsed.
    std::optional<double> asNumber() const;
};

// Reads the XML form of property lists: plist, dict, key, string, integer, real, true, false, array, date,
// data; comments, the XML declaration, DOCTYPE, character references and CDATA. Binary plists are refused.
class PlistReader {
public:
    // Nothing on malformed input; `error` then says what and where (line).
    static std::optional<PlistValue> parse(std::string_view text, std::string* error = nullptr);

    // Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;
};

}  // namespace engine
