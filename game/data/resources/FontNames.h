#pragma once

// The game's font files.
namespace Fenwaro::ResourcesPath::Font {

inline constexpr const char* TTF = "fonts/mplus-1c-heavy.ttf";
inline constexpr const char* Bitmap = "fonts/mplus-1c-heavy.fnt";
inline constexpr const char* ZelvakWhite64 = "fonts/zelvak_font_white_64.fnt";

}  // namespace Fenwaro::ResourcesPath::Font
