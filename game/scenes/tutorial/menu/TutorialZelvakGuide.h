#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Menu {
class ContentsArea;
}

// What the tutorial's creature pages share to point at things: the tutorial menu a page is on, the
// square spotlight over one icon, and the creatures the scripts name.
namespace Fenwaro::Scenes::Tutorial {

class MenuScene;

namespace ZelvakGuide {

// The spotlight over one icon.
inline constexpr float kBoxSide = 107;

// The tutorial menu the page is shown on, or null (another manager, or none).
MenuScene* menuOf(const Menu::ContentsArea* page);
// Half the visible width: the guides stand relative to the screen's centre.
float centreX();
// The spotlight box with its lower-left corner at `corner` and the arrow over its middle at `arrowY`;
// the shadow at once. Nothing without the menu.
void showBox(MenuScene* menu, const engine::Vec2& corner, float arrowY);
// The box centred on `icon` while it is shown inside the window, its arrow over the box's top edge; the
// box at `corner` otherwise. The fixed places assume the offered list of a given length, and the lit
// creature must be the one that acts whatever the server's data.
void showBoxOver(MenuScene* menu, const engine::Node* icon, const engine::Vec2& corner, float arrowY);
// The quest tab lit, pointed at and enabled, with `text` in the message box at (centre, 800).
void showQuestTab(MenuScene* menu, const std::string& text);

// The first and the newest (last) owned creature, -1 when the player owns none.
int firstZelvakId();
int newestZelvakId();
// Their species' names, empty when there is none.
std::string firstZelvakName();
std::string newestZelvakName();
// `text` with its first "%s" replaced by `name`; the name is never read as a format.
std::string withName(std::string_view text, std::string_view name);

}  // namespace ZelvakGuide

}  // namespace Fenwaro::Scenes::Tutorial
