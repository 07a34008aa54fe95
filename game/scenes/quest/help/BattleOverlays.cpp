/*
 * Opens the help and skill dialogs over the battle and restores the battle view when they close.
 * Both share mDialogOpen, so one cannot open over the other, and both take the beads out of global
 * Z order while open. Help also pauses the view and the battle, whereas the skill dialog leaves
 * them running and opens only while the host waits for the player.
 */
#include "game/scenes/quest/help/BattleOverlays.h"

#include "engine/core/Director.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

BattleOverlays::BattleOverlays(engine::Node* view, HelpDialogLayer* help, PuzzleLayer* board,
                               BattleOverlayHost* host)
    : mView(view), mHelp(help), mBoard(board), mHost(host) {}

void BattleOverlays::setBeadsInGlobalZ(bool on) {
    if (!mBoard) return;
    if (on)
        mBoard->enableDropGlobalZOrder();
    else
        mBoard->disableDropGlobalZOrder();
}

void BattleOverlays::pauseGameView() {
    // The order matters: the help layer is paused along with the view and then woken, so its menu
    // and dialogs still respond.
    Keltra::pauseRecursively(mView);
    Keltra::resumeRecursively(mHelp);  // the menu and its two dialogs
    mViewPaused = true;
}

void BattleOverlays::resumeGameView() {
    mViewPaused = false;
    Keltra::resumeRecursively(mView);
}

bool BattleOverlays::showHelpDialog() {
    // Refusing before anything changes means a false result leaves no state to undo.
    if (mViewPaused || mDialogOpen || !mHelp) return false;
    mDialogOpen = true;
    pauseGameView();
    setBeadsInGlobalZ(false);
    mHelp->show();
    if (mHost) mHost->pauseBattle();
    return true;
}

// Undoes showHelpDialog; the battle resumes last, once the view is running again.
void BattleOverlays::onHelpDialogHidden() {
    setBeadsInGlobalZ(true);
    mDialogOpen = false;
    resumeGameView();
    if (mHost) mHost->resumeBattle();
}

void BattleOverlays::onHelpGiveUp() {
    if (mHost) mHost->giveUpBattle();
}

bool BattleOverlays::showSkillDialog(bool ready, bool usable, const std::string& name,
                                     const std::string& description, std::function<void()> yes,
                                     std::function<void()> no) {
    if (mViewPaused || mDialogOpen || !mHost || !mHost->isWaitingForPlayer()) return false;
    mDialogOpen = true;
    setBeadsInGlobalZ(false);
    // Wraps a button's callback so the state is restored first; the callback may then open another
    // dialog. It captures this, so the object must outlive the dialog.
    const auto closed = [this](const std::function<void()>& then) {
        return [this, then] {
            setBeadsInGlobalZ(true);
            mDialogOpen = false;
            if (then) then();
        };
    };
    const engine::Vec2 at{engine::Director::getInstance()->getWinSize().width / 2, kSkillDialogY};
    if (ready)
        showYesNoDialog(at, name, description, "発動", "戻る", closed(yes), closed(no), usable, true);
    else
        showMessageDialog(at, name, description, closed(yes));
    return true;
}

}  // namespace Fenwaro::Scenes::Quest
