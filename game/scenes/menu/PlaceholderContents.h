#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/base/ProcessState.h"

#include "game/scenes/menu/ContentsArea.h"

namespace Fenwaro::Scenes::Menu {

// Stands for a page whose screen is not there: the page table's title and info over an empty page,
// going back where the menu's back rules lead.
class PlaceholderContents : public ContentsArea {
public:
    static PlaceholderContents* create(const ContentsInfo& info);

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
};

using ContentsMaker = std::function<ContentsArea*()>;

// The maker of page class T used by pages of other folders (a cross-tab link), set by the menu scene's
// page registration; empty until then.
template <class T>
ContentsMaker& contentsMakerOf() {
    static ContentsMaker maker;
    // A test's fresh world starts without registrations.
    [[maybe_unused]] static const bool registered = [] {
        engine::ProcessState::registerReset(
            std::string("menu-contents-maker:") + typeid(ContentsInfoOf<T>).name(), [] { maker = nullptr; });
        return true;
    }();
    return maker;
}

// A page of class T through its registered maker, or a placeholder with T's description when none is
// registered (or the maker fails). For pages without arguments that live in another folder, so the
// folders do not depend on each other.
template <class T>
ContentsArea* createContents() {
    if (const ContentsMaker& maker = contentsMakerOf<T>())
        if (ContentsArea* page = maker()) return page;
    return PlaceholderContents::create(ContentsInfoOf<T>::value);
}

}  // namespace Fenwaro::Scenes::Menu
