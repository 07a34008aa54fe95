#pragma once

#include "game/scenes/common/SceneWidgets.h"

namespace Fenwaro::Scenes::Opening {
namespace Widgets = Fenwaro::Scenes::Widgets;
}
