/*
 * Turns a tutorial battle into a new scene: a registered factory wins, and otherwise a built-in
 * choice applies. Registration and lookup share one table indexed by the enum value. startQuest
 * maps the stored progress to a battle and passes it to the transition helper, which builds the
 * scene through StartedBattle.
 */
#include "game/scenes/tutorial/TutorialBattles.h"

#include <array>
#include <utility>

#include "engine/base/ProcessState.h"
#include "engine/core/Transition.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr float kMusicFadeSeconds = 1.0f;
constexpr float kFadeSeconds = 0.4f;

// Being a function-local static, the table is ready at its first use, even during static
// initialization. Its four slots match the four enum values, so a new battle needs a larger array.
std::array<TutorialBattles::Factory, 4>& factories() {
    static std::array<TutorialBattles::Factory, 4> all;
    return all;
}

void resetFactories() {
    factories() = {};
}

engine::ResetOnTestStart resetOnTestStart{"TutorialBattles", &resetFactories};

std::size_t indexOf(TutorialBattle battle) {
    return static_cast<std::size_t>(battle);
}

struct StartedBattle {
    static engine::Scene* createScene(TutorialBattle battle) { return TutorialBattles::createScene(battle); }
};

}  // namespace

void TutorialBattles::setFactory(TutorialBattle battle, Factory factory) {
    factories()[indexOf(battle)] = std::move(factory);
}

engine::Scene* TutorialBattles::createScene(TutorialBattle battle) {
    if (const Factory& factory = factories()[indexOf(battle)]) return factory();
    switch (battle) {
        case TutorialBattle::Normal:
            return Opening::HandOver::createScene(Opening::HandOverTarget::QuestBattle);
        case TutorialBattle::Quest2:
        case TutorialBattle::Quest3:
            // Replacing the first battle's factory therefore also replaces what stands in for the
            // second and third.
            if (const Factory& first = factories()[indexOf(TutorialBattle::Quest1)]) return first();
            return Quest1Scene::createScene();
        case TutorialBattle::Quest1:
            return Quest1Scene::createScene();
    }
    return nullptr;
}

bool TutorialBattles::startQuest() {
    Keltra::SoundManager::getInstance()->stopBGMWithFade(kMusicFadeSeconds, false);
    return Keltra::TransitionSupport::replaceScene<StartedBattle, engine::TransitionFade>(
        kFadeSeconds, startedBattleFor(storedProgress()));
}

}  // namespace Fenwaro::Scenes::Tutorial
