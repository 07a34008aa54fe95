/*
 * Walks a scripted player along set stretches of the game: the opening, one normal stage, and the
 * guided tutorial. The first two go step by step, telling the optional observer after a step has
 * succeeded and returning false at the first that fails. The tutorial instead follows the guide
 * and tells the observer each change it sees in the stored progress value. The opening comes first
 * for a new player, since the other two play on from the menu behind its data sync.
 */
#include "tests/flows/support/Roads.h"

#include "engine/scene/ControlButton.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/menu/quest/QuestDungeonContents.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"
#include "game/scenes/menu/quest/QuestFriendPopUp.h"
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"
#include "game/scenes/menu/quest/QuestStageContents.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "tests/flows/support/ScriptedPlayer.h"

namespace flows {

namespace Menu = Fenwaro::Scenes::Menu;

namespace {
enum PageId { kQuestTop = 17, kDungeons = 18, kStages = 19, kHelpers = 20, kParty = 21, kResult = 0 };

// The observer is optional, so an empty one is passed over rather than called.
void tell(const StepObserver& step, const std::string& name) {
    if (step) step(name);
}
}  // namespace

bool playOpening(ScriptedPlayer& player, const std::string& name, int element, const StepObserver& step) {
    if (!player.agreeToTerms()) return false;
    tell(step, "terms");
    if (!player.startAtTitle()) return false;
    tell(step, "title");
    if (!player.createUser(name, element)) return false;
    tell(step, "user created");
    if (!player.syncThrough()) return false;
    tell(step, "data sync");
    return true;
}

// Needs a menu that already takes taps: the tab is tapped at once, with no wait for an opening to
// finish.
bool playFirstNormalStage(ScriptedPlayer& player, const StepObserver& step) {
    if (!player.tapTab(1) || !player.waitForPage(kQuestTop)) return false;
    if (!player.tapRow(player.page<Menu::QuestTopContents>()->getTableView(), 0) ||
        !player.waitForPage(kDungeons))
        return false;
    tell(step, "dungeons");
    if (!player.tapRow(player.page<Menu::QuestDungeonContents>()->getTableView(), 0) ||
        !player.waitForPage(kStages))
        return false;
    tell(step, "stages");
    if (!player.tapRow(player.page<Menu::QuestStageContents>()->getTableView(), 0) ||
        !player.waitForPage(kHelpers))
        return false;
    tell(step, "helpers");
    if (!player.tapRow(player.page<Menu::QuestFriendContents>()->getTableView(), 0)) return false;
    // The pop-up may not exist yet, may still be animating, or the menu may be blocking taps; the
    // button is pressed only once all three have passed.
    if (!player.waitFor([&] {
            auto* popUp = player.find<Menu::QuestFriendPopUp>();
            return popUp && popUp->getNumberOfRunningActions() == 0 && !player.menu()->isTapBlocked();
        }))
        return player.fail("the helper's pop-up never settled");
    player.wait(0.5);
    player.note("select the helper");
    player.tap(player.find<Menu::QuestFriendPopUp>()->getButton(Menu::QuestFriendPopUp::kSelectTag));
    if (!player.waitForPage(kParty)) return false;
    tell(step, "party");
    auto* party = player.page<Menu::QuestSelectPartyContents>();
    player.note("挑戦する");
    player.tap(party->getLayoutNode()->getChildByTag(Menu::QuestSelectPartyContents::kButtonTag));
    if (!player.waitFor([&] { return player.battle() != nullptr; }))
        return player.fail("the battle never opened");
    tell(step, "battle");
    if (!player.winBattle()) return false;
    if (!player.waitFor([&] { return player.pageId() == kResult; }))
        return player.fail("no quest result after the battle (on " + std::to_string(player.pageId()) + ")");
    tell(step, "result");
    if (!player.leaveQuestResult()) return false;
    tell(step, "quest top");
    return true;
}

// Reports the starting value before anything is played, so a run begun at 0 tells "progress 0"
// first and "progress 1" at the first change.
bool playTutorial(ScriptedPlayer& player, const StepObserver& step, const std::function<bool()>& until,
                  double realSeconds) {
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    int seen = prefs->getTutorialProgressFlag();
    tell(step, "progress " + std::to_string(seen));
    return player.followGuide(
        [&] {
            // Compares with the last value seen, so each change is told once; two changes between
            // calls would show only the later.
            if (const int now = prefs->getTutorialProgressFlag(); now != seen) {
                seen = now;
                player.note("progress " + std::to_string(now));
                tell(step, "progress " + std::to_string(now));
            }
            // A given `until` replaces the default ending, and is asked after the progress report
            // so that a change on the last call is still told.
            if (until) return until();
            Menu::MenuScene* menu = player.menu();
            // The tutorial's menu is a MenuScene too, so the cast rules it out; the road ends on
            // page 1 of the normal menu.
            return menu && !dynamic_cast<Fenwaro::Scenes::Tutorial::MenuScene*>(menu) && player.pageId() == 1;
        },
        realSeconds);
}

}  // namespace flows
