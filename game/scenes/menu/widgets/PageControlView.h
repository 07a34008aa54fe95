#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "game/scenes/menu/widgets/PageScrollViewListener.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

class PageScrollView;

// A paged view with its navigation: a bobbing arrow at each side that turns one page, and a row of dots
// with a marker on the current page. It listens to its own view and passes page changes on to the page
// that owns it.
class PageControlView : public engine::Layer, public PageScrollViewListener {
public:
    static constexpr int kScrollViewTag = 0;
    static constexpr int kArrowMenuTag = 1;
    static constexpr int kLeftArrowTag = 2;
    static constexpr int kRightArrowTag = 3;
    static constexpr int kIndicatorTag = 4;
    static constexpr int kMarkerTag = 5;
    static constexpr int kFirstDotTag = 6;

    static PageControlView* create(const std::vector<engine::Layer*>& pages);
    bool initWithPages(const std::vector<engine::Layer*>& pages);

    PageScrollView* getPageScrollView() const;
    void setButtonHeight(float y);
    void setIndicatorHeight(float y);
    void setButtonMenuEnable(bool enable);
    // The marker onto the current page's dot; each arrow shown only when there is a page its way.
    void reloadNavigation();

    // Not owned; told after the navigation has followed a page change.
    void setListener(PageScrollViewListener* listener) { mListener = listener; }

    void onPageScrollViewDidChangePage() override;

    PageControlView() = default;

private:
    engine::Node* indicator() const;
    engine::Menu* arrowMenu() const;
    engine::MenuItem* arrow(int tag) const;

    PageScrollViewListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
