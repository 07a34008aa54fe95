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

template <class... Args>
using ContentsMaker = std::function<ContentsArea*(Args...)>;

// The maker of page class T (taking Args) used by pages of other folders (a cross-tab link), set by the
// menu scene's page registration; empty until then.
template <class T, class... Args>
ContentsMaker<Args...>& contentsMakerOf() {
    static ContentsMaker<Args...> maker;
    // A test's fresh world starts without registrations.
    [[maybe_unused]] static const bool registered = [] {
        engine::ProcessState::registerReset(std::string("menu-contents-maker:") +
                                                typeid(ContentsInfoOf<T>).name() +
                                                typeid(void (*)(Args...)).name(),
                                            [] { maker = nullptr; });
        return true;
    }();
    return maker;
}

// A page of class T through its registered maker, or a placeholder with T's description when none is
// registered (or the maker fails). For pages that live in another folder, so the folders do not depend on
// each other.
template <class T, class... Args>
ContentsArea* createContents(Args... args) {
    if (const ContentsMaker<Args...>& maker = contentsMakerOf<T, Args...>())
        if (ContentsArea* page = maker(args...)) return page;
    return PlaceholderContents::create(ContentsInfoOf<T>::value);
}

}  // namespace Fenwaro::Scenes::Menu
