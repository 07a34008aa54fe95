#pragma once

// Drawn stand-ins for the party panel's packaged panes ("pane_turn.png", "pane_turn_go.png",
// "pane_attack.png") and the creature icons' art, so the panel reads in a window. Real art already
// registered under those names is kept. Safe to call again.
namespace Fenwaro::Scenes::Quest {

void registerPartyStandIns();

}  // namespace Fenwaro::Scenes::Quest
