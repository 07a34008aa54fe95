/*
 * Looks up cached sprite frames and picks or orients the parts built from them; it keeps no state.
 */
#include "game/scenes/quest/effects/EffectSprites.h"

#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "keltra/services/RandomUtils.h"

namespace Fenwaro::Scenes::Quest::EffectSprites {

engine::Sprite* frameSprite(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

std::vector<engine::SpriteFrame*> frames(const std::vector<std::string>& names) {
    std::vector<engine::SpriteFrame*> out;
    for (const std::string& n : names) {
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(n)) {
            out.push_back(f);
        }
    }
    return out;
}

// Clockwise degrees from up become the usual counterclockwise angle from x: 0 gives (0, 1) and 90
// gives (1, 0).
engine::Vec2 axisOf(float rotation) {
    const double a = (90.0 - rotation) * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// The list must not be empty, as the upper bound is size - 1. The result refers into the caller's
// vector, so it lives no longer than that.
const std::string& pickOne(const std::vector<std::string>& names) {
    return names[static_cast<std::size_t>(Keltra::getRandInt(0, static_cast<int>(names.size()) - 1))];
}

}  // namespace Fenwaro::Scenes::Quest::EffectSprites
