#pragma once

#include <utility>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsArea.h"

namespace Fenwaro::Scenes::Menu {

// The factory every page class derives through (`class X : public ContentsAreaCreateHelper<X>`, or
// `ContentsAreaCreateHelper<X, SharedBase>` over a base of several pages): builds the layer,
// autoreleases it, applies the page layout and the page's fixed description, then hands the arguments
// to the page's own `initContents`.
template <class T, class Base = ContentsArea>
class ContentsAreaCreateHelper : public Base {
public:
    template <class... Args>
    static T* create(Args&&... args) {
        T* page = engine::createWithInit<T>();
        if (!page) return nullptr;
        page->initLayerConfig();
        page->template initContentsInfo<T>();
        // A page that could not fill itself still shows its frame; its own code reports why.
        page->initContents(std::forward<Args>(args)...);
        return page;
    }
};

}  // namespace Fenwaro::Scenes::Menu
