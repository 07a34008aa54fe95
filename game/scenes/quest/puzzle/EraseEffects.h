#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Scenes::Quest {

class Drop;

// What the board shows while a turn's runs are erased, over the beads that go: a white ring that
// flashes in the bead's colour and widens, and the combo number with "コンボ" under it over each run
// after the first. The board layer (PuzzleLayer) adds them to itself; each removes itself when done.
class EraseEffects {
public:
    // The ring over `drop`, starting `delay` seconds from now; 0.4 s long.
    static void addEraseFlash(engine::Node* parent, int localZ, const Drop& drop, float delay);
    // The number and its caption centred on `at`, shown 0.2 s after `delay` and faded out by 1 s later.
    static void addComboLabels(engine::Node* parent, int localZ, float globalZ, int combo, Element element,
                               const engine::Vec2& at, float delay);
};

}  // namespace Fenwaro::Scenes::Quest
