#pragma once

namespace Fenwaro::Scenes::Quest {

// Drawn stand-ins for the battle layout's own pictures (the name scroll, the clear badge, the two
// defeat wisps, the info bar, the board frame, the panels and the help button), registered unless
// real art of those names is loaded.
void registerQuestSceneStandIns();

// The party HP gauge's two bars (front green, back red), unless packaged.
void addPlayerHPGaugeArt();

}  // namespace Fenwaro::Scenes::Quest
