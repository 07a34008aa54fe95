#pragma once

// Drawn stand-ins for the packaged art the status screen's layout names where the phone build's atlases
// are not here: its back button, its rarity star and the four race badges. Registered frames (real art)
// are left as they are.
namespace Fenwaro::Scenes::Status {

void registerStatusStandIns();

}  // namespace Fenwaro::Scenes::Status
