#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Action;
}

// Action factories of the utility library shared by many screens. Each returns a new autoreleased
// action that ends with the node where it started.
namespace Keltra::Animation {

// Jumps by `offset`, waits `delay` seconds, then slides back over `duration` seconds; negative times
// count as 0.
engine::Action* createChangePosDelayMoveToOriginalPos(const engine::Vec2& offset, float delay,
                                                      float duration);
engine::Action* createChangePosXDelayMoveToOriginalPos(float offsetX, float delay, float duration);
engine::Action* createChangePosYDelayMoveToOriginalPos(float offsetY, float delay, float duration);

// A random shake over `duration` seconds in `count` steps (count 0 or less: one step per 0.033 s).
// Each step moves by a random offset within the ranges (Keltra::getRandInt) and jumps back.
engine::Action* createVibration(int xRange, int yRange, float duration, int count);

}  // namespace Keltra::Animation
