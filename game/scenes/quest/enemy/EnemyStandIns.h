#pragma once

#include <string>

#include "engine/base/Color.h"

// Drawn placeholder pictures for the enemy row: creature silhouettes, the shadow, gauge parts, countdown
// and state icons, and the target marker. Packaged art of the same frame names wins.
namespace Fenwaro::Scenes::Quest::EnemyStandIns {

// Registers every frame the enemy row uses that is not there yet, and the battle's number font.
void registerFrames();

// A grey creature silhouette filling a `side` x `side` picture; tinted by the element colour.
std::string silhouetteFrameName(int side);
engine::Color3B elementTint(int element);

}  // namespace Fenwaro::Scenes::Quest::EnemyStandIns
