#pragma once

#include <functional>

namespace engine {
class Node;
}

// The search page's layout: the panel with the player's own id, the hint line, and the search plate with
// its input area and button.
namespace Fenwaro::Scenes::Menu::FriendSearchContentsUI {

inline constexpr int kLayerTag = 1;
inline constexpr int kPanelTag = 2;
inline constexpr int kOwnIdHeadingTag = 3;
inline constexpr int kOwnIdPlateTag = 4;
inline constexpr int kOwnIdTag = 5;
inline constexpr int kHintTag = 6;
inline constexpr int kSearchPlateTag = 7;
inline constexpr int kSearchButtonTag = 8;
inline constexpr int kInputAreaTag = 9;

engine::Node* createLayoutNode(int ownUserId, std::function<void()> onTapSearch);

}  // namespace Fenwaro::Scenes::Menu::FriendSearchContentsUI
