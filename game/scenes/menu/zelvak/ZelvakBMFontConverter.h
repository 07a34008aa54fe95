#pragma once

#include <string>

namespace Fenwaro::Scenes::Menu {

// Turns figures into the glyph codes of the party panel's numeral font, which holds sixteen glyphs per
// colour: digits, "%", "+", "-", ".", "/" and a blank for anything else.
class ZelvakBMFontConverter {
public:
    enum FontColor : int {
        Water = 1,
        Normal = 2,
        Earth = 3,
        Darkness = 4,
        Fire = 5,
        OverLimit = 5,
        Light = 6,
    };

    static std::string convert(const std::string& text, FontColor color);
};

}  // namespace Fenwaro::Scenes::Menu
