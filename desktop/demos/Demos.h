#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/quest/EnemyZelvakInfo.h"

namespace devserver {
class DevServer;
}
namespace engine {
class Scene;
}

// Screens the desktop host can open directly for trying them by hand (`fenwaro --demo NAME`).
namespace demos {

std::vector<std::string> names();
// A new scene for the demo, or null for an unknown name.
engine::Scene* create(const std::string& name);

// One per demo file.
engine::Scene* makeDialogDemo();
engine::Scene* makeBoardDemo();
engine::Scene* makeRequesterDemo();

// Drawn stand-ins for the dialog pane and button frames, unless real art has those names.
void registerDialogStandIns();
engine::Scene* makeResourcesDemo();
engine::Scene* makeMasterDataDemo();
engine::Scene* makeLayoutDemo();
engine::Scene* makeParticleDemo();
engine::Scene* makeGuideDemo();
engine::Scene* makeUiDemo();
engine::Scene* makeIconsDemo();
engine::Scene* makeStageDemo();
engine::Scene* makeBattleHelpDemo();
engine::Scene* makeEffectsDemo();
engine::Scene* makeMenuWidgetsDemo();
engine::Scene* makeEnemiesDemo();
engine::Scene* makeStatusDemo();
engine::Scene* makeGachaDemo();
engine::Scene* makeBattleWidgetsDemo();
engine::Scene* makeBattleDemo();
// The battle demo's sign-in and stage start, then the battle `open` makes (the normal one when null).
using BattleOpener = engine::Scene* (*)();
engine::Scene* makeBattleDemo(BattleOpener open);
engine::Scene* makeTutorialBattleDemo();
engine::Scene* makeMenuDemo();
engine::Scene* makeMigrationDemo();
engine::Scene* makeEvolutionDemo();
engine::Scene* makeReinforceResultDemo();
engine::Scene* makeHomeDemo();
engine::Scene* makeFriendsDemo();
engine::Scene* makeMailDemo();
engine::Scene* makeZelvakPagesDemo();
engine::Scene* makeQuestPagesDemo();
engine::Scene* makeTutorialPartyDemo();
engine::Scene* makeTutorialReinforceDemo();
engine::Scene* makeFirstRunDemo();
engine::Scene* makeTutorialGachaDemo();
// Only in builds with FENWARO_DEBUG_PAGES.
engine::Scene* makeDebugPagesDemo();

// Creature data, icon atlases and pictures not downloaded yet, made as the local server makes them.
void seedMissingCreatureFiles();
// The creature, skill and level master data and every icon atlas, as data sync leaves them (after
// seedMissingCreatureFiles).
void loadCreatureData();
// A few owned creatures and a party holding the first, as a login would leave them.
void seedOwnedCreatures();
// The creature files seeded, the creature data and icon atlases loaded, the icons' art drawn.
void prepareCreatureIcons();
// A local server on the shipped data with the game's API pointed at it, or null when it did not start.
std::unique_ptr<devserver::DevServer> startLocalServer();
// An enemy of a battle wave with what the enemy row reads.
Fenwaro::Data::EnemyZelvakInfo enemyRecord(int id, Fenwaro::Constants::Zelvak::DisplaySize size, int element,
                                           int hp, int interval, int floating);

}  // namespace demos
