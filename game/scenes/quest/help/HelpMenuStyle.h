#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/ControlButton.h"

// The look shared by the battle help menu and its two dialogs.
namespace Fenwaro::Scenes::Quest::HelpMenuStyle {

inline constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
inline constexpr const char* kPanelFrame = "pane_common_009.png";
inline constexpr const char* kMenuButtonFrame = "btn_008_normal.png";
inline constexpr const char* kOptionButtonFrame = "btn_013_normal.png";
inline constexpr engine::Color3B kChosen{255, 255, 255};
inline constexpr engine::Color3B kNotChosen{128, 128, 128};

// A nine-slice button of `frame` at 256 x 64 with a 30-point title.
engine::ControlButton* createButton(const std::string& frame, const std::string& title);
// The dialogs' pane at `size`, centred in `owner`, which takes that size; null when it cannot be made.
engine::Node* addPanel(engine::Node* owner, const engine::Size& size, int tag);

}  // namespace Fenwaro::Scenes::Quest::HelpMenuStyle
