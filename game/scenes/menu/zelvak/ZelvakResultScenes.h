#pragma once

#include <functional>
#include <vector>

namespace engine {
class Scene;
}

namespace Fenwaro::Scenes::Menu {

// Where the creature pages hand over after the server applied a reinforcement or an evolution: the
// scenes that play them out register their makers here. Without a maker (or when it fails) the page
// stays and shows the new data.
class ZelvakResultScenes {
public:
    using ReinforceMaker =
        std::function<engine::Scene*(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                     bool greatSuccess, int expBefore, int skillLevelBefore)>;
    using EvolutionMaker = std::function<engine::Scene*(int baseZelvakId, int newUserZelvakId)>;

    static ReinforceMaker& reinforce();
    static EvolutionMaker& evolution();

    // Replaces the menu by what `make` builds, without a transition, when the scene guard allows; false
    // when it does not or nothing was built.
    static bool replaceWith(const std::function<engine::Scene*()>& make);
};

}  // namespace Fenwaro::Scenes::Menu
