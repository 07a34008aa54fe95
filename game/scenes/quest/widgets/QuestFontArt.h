#pragma once

namespace Fenwaro::Scenes::Quest {

// Draws the battle's bitmap font ("fonts/quest_font.fnt") in code, as segment numerals in white with a
// dark rim so labels can tint them, and registers it with its page picture, unless a packaged font is
// found under that name. Glyphs sit at the codes QuestFontConverter makes. Safe to call again.
void addQuestFontArt();

}  // namespace Fenwaro::Scenes::Quest
