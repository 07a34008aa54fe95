#pragma once

namespace Fenwaro::Scenes::Menu {

// A page that takes part in the menu's opening: its rows drop into place while the frame slides in
// (the home top page).
class CellFallContents {
public:
    virtual void runCellFallAnimation(float duration) = 0;

protected:
    virtual ~CellFallContents() = default;
};

}  // namespace Fenwaro::Scenes::Menu
