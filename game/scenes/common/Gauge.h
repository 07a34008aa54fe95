#pragma once

#include <string>

#include "engine/scene/ControlSlider.h"

namespace Fenwaro::Scenes {

// The bar of every gauge in the game (swipe timer, HP bars, experience, loading): a disabled engine
// slider on the sprite frame `name` + ".png", whose progress shows as the left part of the picture,
// anchored at its bottom-left corner and stretched horizontally to `width` points, with the given
// maximum (minimum 0, value 0). Its background is an empty sprite of the picture's size, transparent and
// hidden; its thumb never shows. A range of zero shows an empty bar. Callers set the value. Null when it
// cannot be built.
engine::ControlSlider* createGauge(const std::string& name, float width, float maximum);

}  // namespace Fenwaro::Scenes
