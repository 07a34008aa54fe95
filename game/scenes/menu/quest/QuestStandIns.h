#pragma once

namespace Fenwaro::Scenes::Menu {

// Drawn stand-ins for the party and result panes of the quest road where the packaged art is missing:
// the party page's plates, the result's name and result bases, its gauge and coin, the level-up
// letters and the first-clear pictures, and the challenge button. Real art wins.
void registerQuestPageStandIns();

}  // namespace Fenwaro::Scenes::Menu
