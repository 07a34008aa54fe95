#pragma once

// Drawn stand-ins for the packaged art of the gacha scene where the phone build's atlases are not here:
// the night sky, the shrine and its grounds, the arrow and vortex, the thunder bolts and the rarity
// banners of the reveal card, with the battle's pictures for the talismans. Frames already registered
// (real art) are left as they are.
namespace Fenwaro::Scenes::Gacha {

void registerGachaStandIns();

}  // namespace Fenwaro::Scenes::Gacha
