#pragma once

#include <string>
#include <utility>

#include "game/data/constants/DungeonConstants.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes::Quest {

// The boss stage's tint: a soft-light blend of the picture with the effect element's colour. Sits
// next to the stage background, its only user.
namespace BossStageShader {

// Vertex and fragment sources of the soft-light blend with the colour (0-1) and the output alpha.
std::pair<std::string, std::string> createSoftlightShader(float r, float g, float b, float alpha);

// Sets the tint of the effect element (1 red, 2 cyan, 3 green, 4 yellow, 5 purple) on the sprite.
// False, and the sprite unchanged, for any other value, a null sprite or a program that is refused.
bool setBossStageBGShader(engine::Sprite* sprite, Constants::Dungeon::EffectElement effectElement);

}  // namespace BossStageShader
}  // namespace Fenwaro::Scenes::Quest
