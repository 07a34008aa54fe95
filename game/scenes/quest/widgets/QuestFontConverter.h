#pragma once

#include <string>

namespace Fenwaro::Scenes::Quest {

// Maps a number's text onto the glyph codes of the battle's bitmap font, which keeps its digits and
// signs at low character codes: type 0 the plain numerals, type 1 the second style, whose digits sit
// at 12-21 and which draws every other character as glyph 11.
class QuestFontConverter {
public:
    enum Type : int { Type0 = 0, Type1 = 1 };

    static std::string convert(const std::string& text, Type type);
    static char convertChar(char c, Type type);
};

}  // namespace Fenwaro::Scenes::Quest
