#pragma once

namespace Fenwaro::Scenes::Menu {

// Hears a paged view's page changes: at touch start, on every drag step and when a settle ends.
class PageScrollViewListener {
public:
    virtual ~PageScrollViewListener() = default;
    virtual void onPageScrollViewDidChangePage() {}
};

}  // namespace Fenwaro::Scenes::Menu
