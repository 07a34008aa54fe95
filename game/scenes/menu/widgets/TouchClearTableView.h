#pragma once

#include "engine/ui/TableView.h"

namespace Fenwaro::Scenes::Menu {

// The menu lists' table view. A cell's icon can claim a touch without swallowing it and then take the
// player to another scene on a long tap; `touchClear` lets the page drop that touch so the table does
// not keep scrolling with a touch whose end it will never see.
class TouchClearTableView : public engine::TableView {
public:
    static TouchClearTableView* createWithViewSize(const engine::Size& size);

    // Not dragging, not moved, no tracked touch.
    void touchClear() { resetTouchState(); }

    TouchClearTableView() = default;
};

}  // namespace Fenwaro::Scenes::Menu
