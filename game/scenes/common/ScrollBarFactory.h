#pragma once

namespace engine {
class ScrollView;
}
namespace Keltra {
class ScrollBar;
}

// The scroll bar of the game's lists, dressed and placed the one way every list page uses.
namespace Fenwaro::Scenes {

inline constexpr float kDefaultScrollBarHeight = 485;

// A bar `height` points tall bound to `view`, hanging from (697, 838) at the right of the list area;
// null when it cannot be built.
Keltra::ScrollBar* createScrollBar(float height, engine::ScrollView* view);
Keltra::ScrollBar* createScrollBar(engine::ScrollView* view);

}  // namespace Fenwaro::Scenes
