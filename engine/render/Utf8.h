#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point starting at text[pos] and its length in bytes. A malformed sequence (stray continuation
// byte, overlong form, surrogate, cut short by the end) counts as one byte decoding to U+FFFD.
char32_t decode(std::string_view text, std::size_t pos, std::size_t* length);

void append(std::string& out, char32_t cp);

// Text with every malformed sequence replaced by U+FFFD, so later steps never split or misread one.
std::string sanitize(std::string_view text);

}  // namespace engine::utf8
