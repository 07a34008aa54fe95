/*
 * Translates text one character at a time into glyph codes, so the length stays the same: "10"
 * becomes codes 28, 27 in type 0 and 13, 12 in type 1. The codes must match those strokesFor
 * draws.
 */
#include "game/scenes/quest/widgets/QuestFontConverter.h"

namespace Fenwaro::Scenes::Quest {

char QuestFontConverter::convertChar(char c, Type type) {
    const bool digit = c >= '0' && c <= '9';
    if (type == Type1) return static_cast<char>(digit ? c - '0' + 12 : 11);
    if (digit) return static_cast<char>(c - '0' + 27);
    switch (c) {
        case '+':
            return 23;
        case '-':
            return 24;
        case '.':
            return 25;
        case '/':
            return 26;
        // An unknown character still takes a place, as the blank glyph.
        default:
            return 22;
    }
}

std::string QuestFontConverter::convert(const std::string& text, Type type) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(convertChar(c, type));
    return out;
}

}  // namespace Fenwaro::Scenes::Quest
