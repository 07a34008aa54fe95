#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

// Pieces the code-built screens share: their font, buttons on a nine-slice frame, and full-screen
// transparent buttons that catch touches.
namespace Fenwaro::Scenes::Widgets {

inline constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

engine::Label* createLabel(const std::string& text, float fontSize, const engine::Size& box = {});
// A button of `frame` at `size` (zero: the frame's own) titled `text` (may be empty).
engine::ControlButton* createButton(const std::string& frame, const std::string& text, float fontSize,
                                    const engine::Size& size = {});
// Covers (0, 0) to `size` of its parent; claims and swallows every touch there while it is enabled and shown;
// draws nothing.
engine::ControlButton* createTouchCatcher(const engine::Size& size);

}  // namespace Fenwaro::Scenes::Widgets
