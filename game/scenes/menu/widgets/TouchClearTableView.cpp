/*
 * Builds the menu lists' table view with its data source left null, so the caller must attach one
 * afterwards.
 */
#include "game/scenes/menu/widgets/TouchClearTableView.h"

#include "engine/base/Ref.h"

namespace Fenwaro::Scenes::Menu {

TouchClearTableView* TouchClearTableView::createWithViewSize(const engine::Size& size) {
    return engine::createWithInit<TouchClearTableView>(
        [&](TouchClearTableView& view) { return view.initWithViewSize(size, nullptr); });
}

}  // namespace Fenwaro::Scenes::Menu
