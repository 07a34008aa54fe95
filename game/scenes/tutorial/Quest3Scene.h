#pragma once

#include "engine/layout/NodeLoader.h"
#include "game/scenes/tutorial/TutorialQuestScene.h"

namespace Keltra {
class NodeDialog;
}

namespace Fenwaro::Scenes::Tutorial {

class Quest3Scene;
class TutorialElementDescriptionDialog;
using Quest3SceneLoader = engine::layout::CustomNodeLoader<Quest3Scene, engine::layout::NodeKind::Layer>;

// The third tutorial battle: the elements explained with a picture panel in the first wave, the
// leader's skill readied and used in the second, and the last wave fought alone.
class Quest3Scene : public TutorialQuestScene {
public:
    // Null when the layout or the quest cannot be set up.
    static engine::Scene* createScene();

    bool onSwipeStart(const engine::Vec2& cell) override;
    BattleSequence hookStartTurn(BattleSequence next) override;
    bool hookPartyIconTapped(int slot) override;
    void hookCancelExertSkill(int slot) override;

    void setupBattle2Tutorial();
    void showElemImageDialog();
    void onTapTutorialElementDescDialog(engine::Ref* sender, engine::ControlEvent event);

    Keltra::NodeDialog* getElementDialog() const { return mElementDialog.get(); }
    TutorialElementDescriptionDialog* getElementDialogContent() const { return mElementContent.get(); }
    bool isSkillReadied() const { return mSkillReadied; }

protected:
    int progressOnSetUp() const override { return 7; }
    void setUpTutorial() override;

private:
    // Whether the skill lesson can hold the board: a leader to use and a skill not yet spent. Otherwise
    // the second wave is fought by the normal rules.
    bool skillLessonHolds() const;

    engine::RefPtr<Keltra::NodeDialog> mElementDialog;
    engine::RefPtr<TutorialElementDescriptionDialog> mElementContent;
    bool mElementLessonDone = false;
    bool mSkillReadied = false;
    bool mLastShown = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
