#pragma once

// Drawn stand-ins for the packaged art that the evolution and reinforce result scenes name, where the
// phone build's atlases are not here: the backdrop glow, the floor, the material slots, the success
// stages, the level and stat panels and the experience gauge (the talismans and the reveal card's banners
// are the gacha's). Registered frames (real art) are left as they are.
namespace Fenwaro::Scenes::Evolution {
void registerResultSceneStandIns();
}  // namespace Fenwaro::Scenes::Evolution
