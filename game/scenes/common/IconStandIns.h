#pragma once

// Drawn stand-ins for the packaged art of the creature icons, so icons read as icons where the phone
// build's atlases are not here: element-coloured frames and badges, the pictures of the non-creature
// icon types, the talismans, the "new" and number badges, and the scroll bar's track and knob. Frames
// already registered (real art) are left as they are. Creature pictures come from the downloaded icon
// atlases, not from here.
namespace Fenwaro::Scenes {

void registerZelvakIconStandIns();

}  // namespace Fenwaro::Scenes
