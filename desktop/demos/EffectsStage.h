#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Fenwaro::Scenes::Quest {
class PlayerHPGauge;
}

namespace demos {

// A stand-in battle screen for the effects: three enemy silhouettes over a dark field, six party
// spots and the party's HP gauge. Shared by the effects demo, its screenshot test and the benchmark.
struct EffectsStage {
    engine::Scene* scene = nullptr;
    std::vector<engine::Vec2> enemies;  // centres of the enemies' pictures
    std::vector<engine::Vec2> party;    // centres of the six party spots
    engine::Vec2 enemyRow;              // centre of the enemy layer
    Fenwaro::Scenes::Quest::PlayerHPGauge* hp = nullptr;
};

// Drawn bars of the party's HP gauge, unless real art has those names.
void addPlayerGaugeArt();

// Builds the stage on a new scene (not yet running), with the effects' drawn pictures and font.
EffectsStage makeEffectsStage();

// Throws an attack ball of `element` from party spot `from` to enemy `target` (all enemies when
// negative), runs the element's effect where it lands and jumps a damage number over each enemy hit.
// Returns the seconds until the effect has played.
float playAttack(const EffectsStage& stage, int from, int element, int target, int damage);

}  // namespace demos
