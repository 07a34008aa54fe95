#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Action;
class Sprite;
class SpriteFrame;
}  // namespace engine

// Small helpers the attack effect layers share.
namespace Fenwaro::Scenes::Quest::EffectSprites {

// A sprite of a packaged (or generated) frame; null when the frame is not there.
engine::Sprite* frameSprite(const std::string& frameName);
// The frames by name, skipping missing ones.
std::vector<engine::SpriteFrame*> frames(const std::vector<std::string>& names);
// The unit vector of a part rotated by `rotation` degrees clockwise: its own up axis.
engine::Vec2 axisOf(float rotation);
// A uniform pick of one of the names (Keltra::getRandInt).
const std::string& pickOne(const std::vector<std::string>& names);

}  // namespace Fenwaro::Scenes::Quest::EffectSprites
