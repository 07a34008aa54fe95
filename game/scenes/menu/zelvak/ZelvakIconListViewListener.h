#pragma once

#include "engine/ui/ScrollView.h"

namespace Fenwaro::Scenes {
class UserZelvakIcon;
}

namespace Fenwaro::Scenes::Menu {

// What a page listing creatures hears from its grid: every scroll (it is the grid's scroll delegate too),
// and taps and long taps on the icons. Every operation does nothing unless overridden.
class ZelvakIconListViewListener : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    virtual void onZelvakIconTapped(UserZelvakIcon*) {}
    virtual void onZelvakIconLongTapped(UserZelvakIcon*) {}
    virtual void onZelvakIconRemoveTapped(UserZelvakIcon*) {}
};

}  // namespace Fenwaro::Scenes::Menu
