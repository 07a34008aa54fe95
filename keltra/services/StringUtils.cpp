/*
 * Turns integers into digit-grouped text and filters, tests or escapes strings one byte at a time,
 * without decoding them to code points. The functions do not call each other and keep no state;
 * the HTML escaper appends to a string its caller owns, while the others return a new result.
 * Bytes that may be 0x80 or above are converted to unsigned char before they are compared or used
 * as an index, because a plain char can be negative there.
 */
#include "keltra/services/StringUtils.h"

#include <bitset>
#include <cstdint>

namespace Keltra {

std::string convertCommaSeparatedNumber(int value, int groupSize) {
    // 64-bit so that the magnitude of INT_MIN is representable.
    const std::int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    if (wide < 0) out += '-';
    if (groupSize < 1) return out + digits;
    const std::size_t group = static_cast<std::size_t>(groupSize);
    const std::size_t n = digits.size();
    out.reserve(out.size() + n + n / group);
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in front of a digit when the digits still to write fill whole groups. For
        // 1234567 in threes, n is 7, so i = 1 (6 left) and i = 4 (3 left) get one. The test for i
        // > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (n - i) % group == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string trimEmoji(const std::string& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    // A multi-byte sequence counts only when all its continuation bytes are there before the end;
    // otherwise its lead byte is dropped alone, like any stray byte.
    const auto complete = [&](std::size_t i, std::size_t length) {
        if (end - i < length) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return false;
        return true;
    };
    std::string out;
    out.reserve(end);
    std::size_t i = 0;
    while (i < end) {
        const unsigned char c = byte(i);
        std::size_t length = 0;
        bool keep = false;
        if (c < 0x80) {
            length = 1;
            keep = true;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            keep = true;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            keep = true;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
        }
        // Length 0 means a stray continuation byte or a byte from 0xF8 up. Moving on by one byte
        // only lets the text after a broken sequence survive: E3 81 41 loses E3, then 81, and
        // keeps the letter A.
        if (length == 0 || !complete(i, length)) {
            ++i;
            continue;
        }
        // A complete 4-byte sequence has keep false but still advances by 4, so it disappears as a
        // whole.
        if (keep) out.append(text, i, length);
        i += length;
    }
    return out;
}

bool isSpaceOnly(const std::string& text) {
    const auto space = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // U+3000 is E3 80 80, so each of its bytes passes; U+3001, E3 80 81, fails at its last
        // byte. A carriage return does not count as space.
        return c == 0x20 || c == 0x09 || c == 0x0A || c == 0xE3 || c == 0x80;
    };
    for (char ch : text)
        if (!space(ch)) return false;
    return true;
}

std::string eraseCharsFromStr(const std::string& text, const std::string& chars) {
    // One flag per byte value makes the cost per text byte independent of the length of chars. A
    // multi-byte character in chars erases each of its bytes wherever they occur.
    std::bitset<256> erase;
    for (char c : chars)
        erase.set(static_cast<unsigned char>(c));
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!erase.test(static_cast<unsigned char>(c))) out += c;
    return out;
}

void appendEscapedHTML(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    // The output is not scanned again, so the ampersands written here stay single; a reference
    // already present in the input has its own ampersand escaped.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace Keltra
