#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"

namespace Fenwaro::Scenes::Quest {

class PuzzleLayer;

// What the overlays ask of the battle controller.
class BattleOverlayHost {
public:
    virtual ~BattleOverlayHost() = default;
    // True during the player's move (the battle sequence, waiting for a drag).
    virtual bool isWaitingForPlayer() const = 0;
    virtual void pauseBattle() {}
    virtual void resumeBattle() {}
    virtual void giveUpBattle() {}
};

// The battle scene's overlays over its view: the help menu and the skill dialog, one at a time. It
// pauses the view under the help menu and takes the beads out of the global Z order while a dialog is
// up, so the dialog is drawn above them. The battle scene owns it; the view and the board are the scene's.
class BattleOverlays final : public HelpDialogLayerListener {
public:
    static constexpr float kSkillDialogY = 448;

    // `view` is the subtree paused under the help menu (the scene's own layer, so delayed calls on the
    // engine scene keep running); `help` is a child of `view`. The board may be null.
    BattleOverlays(engine::Node* view, HelpDialogLayer* help, PuzzleLayer* board, BattleOverlayHost* host);

    // Unless the view is paused or a dialog is open: pauses the view, opens the menu and pauses the battle.
    bool showHelpDialog();
    // The skill's yes/no dialog ("発動" enabled only when usable) when ready, else its message; only
    // during the player's move with nothing else open. Closing it runs `yes` or `no`.
    bool showSkillDialog(bool ready, bool usable, const std::string& name, const std::string& description,
                         std::function<void()> yes, std::function<void()> no);

    void pauseGameView();
    void resumeGameView();
    bool isDialogOpen() const { return mDialogOpen; }
    bool isViewPaused() const { return mViewPaused; }

    void onHelpGiveUp() override;
    void onHelpDialogHidden() override;

private:
    void setBeadsInGlobalZ(bool on);

    // Not held: the battle scene that owns these overlays owns the view and the menu too.
    engine::Node* mView;
    HelpDialogLayer* mHelp;
    PuzzleLayer* mBoard;
    BattleOverlayHost* mHost;
    bool mDialogOpen = false;
    bool mViewPaused = false;
};

}  // namespace Fenwaro::Scenes::Quest
