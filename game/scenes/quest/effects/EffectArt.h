#pragma once

namespace Fenwaro::Scenes::Quest {

// Draws the battle effects' pictures in code (attack balls, ice shards and spikes, the sand cloud and
// rocks, lightning, dark bolts, coins, wallet, talismans, the slowdown clock) and registers them as
// sprite frames, unless packaged frames of those names are loaded. Safe to call again.
void addEffectArt();

}  // namespace Fenwaro::Scenes::Quest
