/*
 * Scripts a battle whose first wave is held for a lesson on the elements and whose second is held
 * for the leader's skill. In wave 0 the start hook returns Waiting, and control passes from a
 * message to the picture panel and from its OK to the world, which is set to StartPuzzle. In wave
 * 1 the skill is readied once, and board and other icons stay shut until it is spent. Both lessons
 * have a way out, for a missing panel or a missing leader, so that the battle can go on. Wave 2
 * only shows a message.
 */
#include "game/scenes/tutorial/Quest3Scene.h"

#include "engine/base/Log.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/party/PartyZelvakIcon.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/world/World.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialElementDescriptionDialog.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr int kLeader = Data::Local::QuestProgressDataManager::kLeaderSlot;
constexpr float kDialogSeconds = 0.2f;

Data::QuestAllyZelvakStatus* leaderStatus() {
    return Data::Local::QuestProgressDataManager::getInstance()->getAllyZelvakInfo(kLeader);
}

}  // namespace

engine::Scene* Quest3Scene::createScene() {
    return CreateFuncWithLayoutTemplate::createScene<Quest3Scene, Quest3SceneLoader>(false);
}

// Builds the panel ahead of time and keeps it hidden until showElemImageDialog. An early return
// leaves mElementDialog null, which that method takes as the sign to skip the lesson.
void Quest3Scene::setUpTutorial() {
    mElementContent = TutorialElementDescriptionDialog::create();
    if (!mElementContent) return;
    mElementContent->createLayoutNode(this);
    mElementContent->setIgnoreAnchorPointForPosition(false);
    mElementContent->setAnchorPoint({0.5f, 0.5f});
    mElementDialog = Keltra::NodeDialog::createWithNode(mElementContent.get());
    if (!mElementDialog) return;
    mElementDialog->setIgnoreAnchorPointForPosition(false);
    mElementDialog->setAnchorPoint({0.5f, 0.5f});
    mElementDialog->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(mElementDialog.get());
    mElementDialog->setVisible(false);
}

bool Quest3Scene::skillLessonHolds() const {
    const Data::QuestAllyZelvakStatus* leader = leaderStatus();
    // A skill that is not ready means "spent" only after the lesson readied it. Before that the
    // leader may still be charging, so mSkillReadied keeps the lesson going: not yet readied
    // holds, readied and unused holds, readied and used does not. No leader never holds.
    return leader && !(mSkillReadied && !leader->isSkillReady());
}

bool Quest3Scene::onSwipeStart(const engine::Vec2&) {
    // Only wave 1 can refuse a swipe; the skill must be used before beads can be chained there.
    return battleIndex() != 1 || !skillLessonHolds();
}

Quest3Scene::BattleSequence Quest3Scene::hookStartTurn(BattleSequence next) {
    switch (battleIndex()) {
        case 0: {
            if (mElementLessonDone) return next;
            // The battle stays held until the picture panel's OK starts the first turn.
            engine::RefPtr<Quest3Scene> self(this);
            showMessageLater("ゼルバクは火・水・地・闇・光の中のどれかの属性を持っているよ！",
                             [self] { self->showElemImageDialog(); });
            // Nothing in this hook resumes the battle. Each way out of the lesson must set
            // StartPuzzle itself, as showElemImageDialog and the panel's OK handler do.
            return Quest::Waiting;
        }
        case 1: {
            Data::QuestAllyZelvakStatus* leader = leaderStatus();
            // Reached without a leader, or on a later turn when the wave outlived the skill. Past
            // this check leader is known to be non-null, which the calls below rely on.
            if (!skillLessonHolds()) {
                engine::logOnce(engine::LogLevel::Warning, "tutorial3-free",
                                leader
                                    ? "tutorial battle 3: the leader's skill did not end the wave; it is "
                                      "fought freely"
                                    : "tutorial battle 3: no leader to teach the skill; the wave is fought "
                                      "freely");
                if (SupportLayer* support = getSupportLayer()) support->resetAll(0);
                return next;
            }
            setupBattle2Tutorial();
            if (!mSkillReadied) {
                // Passes exactly the turns that are missing: with 5 left, 5 elapse. The remaining
                // count is then read again, so the number handed to the display is the updated
                // one. The flag keeps later turns from charging the skill anew.
                leader->elapsedTurn(leader->getRemainingSkillTurn());
                setAllySkillTurn(kLeader, leader->getRemainingSkillTurn());
                mSkillReadied = true;
            }
            return next;
        }
        case 2:
            return pauseWithMessage(mLastShown, next,
                                    "操作の説明は終わりだよ。\n\n最後に自力でろくろ首を倒そう！\n");
        default:
            return next;
    }
}

// During the lesson only the leader's icon answers, and its tap fades the guide out. The guide is
// not lost if the player backs out, since hookCancelExertSkill puts it up again while the skill is
// unspent.
bool Quest3Scene::hookPartyIconTapped(int slot) {
    if (battleIndex() != 1 || !skillLessonHolds()) return true;
    if (slot != kLeader) return false;
    if (SupportLayer* support = getSupportLayer()) support->resetAll(0.25f);
    return true;
}

void Quest3Scene::hookCancelExertSkill(int slot) {
    if (battleIndex() == 1 && slot == kLeader && skillLessonHolds()) setupBattle2Tutorial();
}

// Points spotlight and arrow at the leader's icon and shows the text. Without an icon that has a
// parent, the text appears alone. It can run repeatedly, since it starts with a full reset.
void Quest3Scene::setupBattle2Tutorial() {
    SupportLayer* support = getSupportLayer();
    if (!support) return;
    support->resetAll(0);
    const Quest::PartyLayer* party = getPartyLayer();
    const engine::Node* icon = party ? party->getIcon(kLeader) : nullptr;
    if (icon && icon->getParent()) {
        const engine::Size size = icon->getContentSize();
        const engine::Vec2 anchor = icon->getAnchorPoint();
        const engine::Vec2 at = icon->getParent()->convertToWorldSpace(icon->getPosition());
        // A node's position is that of its anchor, so the anchor's share of the size is taken off
        // to find the lower left corner. At (100, 200) with size 90 by 120 and anchor 0.5, the
        // corner is (55, 140), the light is centred at (100, 195) and the arrow stands at y 250 if
        // the support layer's origin is the world's.
        const engine::Vec2 origin{at.x - size.width * anchor.x, at.y - size.height * anchor.y};
        const engine::Vec2 centre = support->convertToNodeSpace({origin.x + size.width / 2, origin.y + 55});
        support->setSpotlight(centre, 82.5f);
        support->enableShadow(0.25f);
        support->startArrow({centre.x, centre.y + 55}, 0.25f);
    }
    showGuideMessage(
        "ゼルバクが光り出したら妖術発動の合図！\n\nゼルバクをタップして妖術を発動してみよう！\n");
}

void Quest3Scene::showElemImageDialog() {
    if (!mElementDialog || !mElementContent) {
        // Without the panel the lesson cannot be taken; the first turn begins at once.
        mElementLessonDone = true;
        if (Quest::World* world = getWorld()) world->setBattleState(Quest::StartPuzzle);
        return;
    }
    mElementDialog->show(kDialogSeconds);
    mElementContent->setSuppressTap(true);
}

void Quest3Scene::onTapTutorialElementDescDialog(engine::Ref*, engine::ControlEvent) {
    // One OK starts the turn; a second press while the panel shrinks would start it again.
    if (mElementLessonDone || !mElementDialog) return;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    // Set before the panel starts to hide, so that a second press returns early and the next start
    // hook in this wave goes straight on.
    mElementLessonDone = true;
    mElementContent->setSuppressTap(false);
    engine::RefPtr<Quest3Scene> self(this);
    // The puzzle starts from the hide callback rather than from the press itself; the captured
    // reference keeps the scene alive until then.
    mElementDialog->hide(kDialogSeconds, [self] {
        if (Quest::World* world = self->getWorld()) world->setBattleState(Quest::StartPuzzle);
    });
}

}  // namespace Fenwaro::Scenes::Tutorial
