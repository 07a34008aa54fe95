#pragma once

#include <string>
#include <string_view>

// Text helpers of the utility library: number formatting for the screens and clean-up of what the
// player types before it is shown or sent to the server.
namespace Keltra {

// Digits grouped from the right, "-" in front of a negative value: (1234567, 3) -> "1,234,567". A group
// size below 1 gives the digits without separators.
std::string convertCommaSeparatedNumber(int value, int groupSize);

// Drops characters outside the Basic Multilingual Plane (4-byte UTF-8, where emoji lie), and every
// byte that does not start a complete 1-, 2- or 3-byte sequence. Stops at the first zero byte.
std::string trimEmoji(const std::string& text);

// True when the text is empty or holds only spaces, tabs, line feeds and ideographic spaces (the bytes
// 0x20, 0x09, 0x0A, 0xE3 and 0x80, stripped from both ends).
bool isSpaceOnly(const std::string& text);

// The text without any byte that occurs in `chars`.
std::string eraseCharsFromStr(const std::string& text, const std::string& chars);

// Appends the text to `out` with the characters that could open or close markup (& < > " ') written as
// character references, so it shows as text in an HTML page or attribute.
void appendEscapedHTML(std::string& out, std::string_view text);

}  // namespace Keltra
