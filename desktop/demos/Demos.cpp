/*
 * Maps demo names to the functions that build their scenes. One static table serves both the
 * listing and the lookup, so a new row reaches both at once. The table's Factory type also picks
 * the argument-free overload of makeBattleDemo.
 */
#include "desktop/demos/Demos.h"

#include <utility>

namespace demos {

namespace {
using Factory = engine::Scene* (*)();
// One demo a line.
// clang-format off
const std::pair<const char*, Factory> kDemos[] = {
    {"dialogs", makeDialogDemo},
    {"board", makeBoardDemo},
    {"requester", makeRequesterDemo},
    {"resources", makeResourcesDemo},
    {"master-data", makeMasterDataDemo},
    {"layout", makeLayoutDemo},
    {"particles", makeParticleDemo},
    {"guide", makeGuideDemo},
    {"ui", makeUiDemo},
    {"icons", makeIconsDemo},
    {"stage", makeStageDemo},
    {"battle-help", makeBattleHelpDemo},
    {"effects", makeEffectsDemo},
    {"menu-widgets", makeMenuWidgetsDemo},
    {"enemies", makeEnemiesDemo},
    {"status", makeStatusDemo},
    {"gacha", makeGachaDemo},
    {"battle-widgets", makeBattleWidgetsDemo},
    {"battle", makeBattleDemo},
    {"tutorial-battle", makeTutorialBattleDemo},
    {"menu", makeMenuDemo},
    {"migration", makeMigrationDemo},
    {"evolution", makeEvolutionDemo},
    {"reinforce-result", makeReinforceResultDemo},
    {"home", makeHomeDemo},
    {"friends", makeFriendsDemo},
    {"mail", makeMailDemo},
    {"zelvak-pages", makeZelvakPagesDemo},
    {"quest-pages", makeQuestPagesDemo},
    {"tutorial-party", makeTutorialPartyDemo},
    {"tutorial-reinforce", makeTutorialReinforceDemo},
    {"first-run", makeFirstRunDemo},
    {"tutorial-gacha", makeTutorialGachaDemo},
#ifdef FENWARO_DEBUG_PAGES
    {"debug-pages", makeDebugPagesDemo},
#endif
};
// clang-format on
}  // namespace

// Names come out in table order, and debug-pages is among them only when FENWARO_DEBUG_PAGES is
// defined.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& d : kDemos)
        out.emplace_back(d.first);
    return out;
}

// Compares whole names, case included, and runs only the matching factory. Null can also come from
// the factory itself: makeDebugPagesDemo returns it when the menu scene cannot be made.
engine::Scene* create(const std::string& name) {
    for (const auto& d : kDemos)
        if (name == d.first) return d.second();
    return nullptr;
}

}  // namespace demos
