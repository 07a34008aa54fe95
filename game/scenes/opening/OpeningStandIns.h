#pragma once

namespace Fenwaro::Scenes::Opening {

// Drawn stand-ins for the account screens' packaged art (the background halves and header plate, the
// panel, field and button frames, and the five starters' pictures), so user creation and the device
// change read as screens where the phone build's atlases are not here. Pictures already loaded under
// those names (real art) are left as they are.
void registerOpeningStandIns();

}  // namespace Fenwaro::Scenes::Opening
