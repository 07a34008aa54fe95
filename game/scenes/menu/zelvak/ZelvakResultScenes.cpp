/*
 * Keeps two process-wide maker slots, empty until assigned through the returned reference, and
 * switches scenes by running a maker wrapped in a plain function.
 */
#include "game/scenes/menu/zelvak/ZelvakResultScenes.h"

#include "engine/base/ProcessState.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Menu {

namespace {

struct MadeScene {
    // An empty function gives null here, since calling it would throw.
    static engine::Scene* createScene(const std::function<engine::Scene*()>& make) {
        return make ? make() : nullptr;
    }
};

}  // namespace

ZelvakResultScenes::ReinforceMaker& ZelvakResultScenes::reinforce() {
    static ReinforceMaker maker;
    // A static initialiser runs once, so repeated calls register one reset, and the slot can be
    // captured without a capture list because it is static.
    [[maybe_unused]] static const bool registered = [] {
        engine::ProcessState::registerReset("zelvak-result-scenes:reinforce", [] { maker = nullptr; });
        return true;
    }();
    return maker;
}

ZelvakResultScenes::EvolutionMaker& ZelvakResultScenes::evolution() {
    static EvolutionMaker maker;
    [[maybe_unused]] static const bool registered = [] {
        engine::ProcessState::registerReset("zelvak-result-scenes:evolution", [] { maker = nullptr; });
        return true;
    }();
    return maker;
}

bool ZelvakResultScenes::replaceWith(const std::function<engine::Scene*()>& make) {
    return Keltra::TransitionSupport::replaceScene<MadeScene>(make);
}

}  // namespace Fenwaro::Scenes::Menu
