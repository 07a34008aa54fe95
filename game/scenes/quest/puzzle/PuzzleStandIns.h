#pragma once

namespace Fenwaro::Scenes::Quest {

// Drawn stand-ins for the board's packaged pictures (the beads of each element with their gloss, the
// heart badge, the stone, the track beam, the erase ring and the swipe timer), registered unless real
// art of those names is loaded.
void registerPuzzleStandIns();

}  // namespace Fenwaro::Scenes::Quest
