#pragma once

#include "engine/ui/ScrollView.h"

namespace Fenwaro::Scenes {
class ZelvakIcon;
}

namespace Fenwaro::Scenes::Menu {

// What a page listing creatures hears from its grid: every scroll (it is the grid's scroll delegate too),
// and taps and long taps on the icons (owned-creature icons, or species icons in the encyclopedia). Every
// operation does nothing unless overridden.
class ZelvakIconListViewListener : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    virtual void onZelvakIconTapped(ZelvakIcon*) {}
    virtual void onZelvakIconLongTapped(ZelvakIcon*) {}
    virtual void onZelvakIconRemoveTapped(ZelvakIcon*) {}
};

}  // namespace Fenwaro::Scenes::Menu
