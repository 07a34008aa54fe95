/*
 * Builds one party slot from sprites and numeric labels, then plays the battle's changes on it.
 * Init has a fixed order: the frames are registered, the creature record is copied into plain
 * members, and only then are the parts built from those members. Afterwards the members keep the
 * starting values and the animations change just what is shown, which is how the two reset calls
 * find their way back. The skill-turn calls meet in runChangeSkillTurn, which swaps the two panes
 * and drives the glow.
 */
#include "game/scenes/quest/party/PartyZelvakIcon.h"

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/actions/Ease.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/party/PartyStandIns.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/Animation.h"

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr engine::Vec2 kIconPosition{55, 55};
constexpr engine::Vec2 kPanePosition{23.5f, 84.5f};
constexpr engine::Vec2 kAttackPosition{69, 124.5f};
constexpr engine::Vec2 kElementMarkPosition{14, 129};
constexpr float kLabelScale = 0.8f;
constexpr float kDefaultAttackTime = 0.3f;
constexpr float kDefaultTurnTime = 0.25f;
constexpr float kAttackJumpHeight = 22;
// Same number as the header's default for mElement, so a slot whose record is missing counts as
// having no element.
constexpr int kNoElement = 6;

// The helper's record comes from the quest data and userZelvakId plays no part in it; other slots
// are looked up by that id. On null, initZelvakInfo keeps the defaults.
const Data::UserZelvakInfo* findRecord(int userZelvakId, bool helper) {
    if (helper) {
        const auto* friendInfo = Data::Server::QuestDataManager::getInstance()->getHelperInfo();
        return friendInfo ? friendInfo->getZelvakInfo() : nullptr;
    }
    return Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
}
}  // namespace

// Elements 0 to 4 pick a mark, so 2 gives icon_small_005.png. Other values, the default 6 among
// them, give a transparent picture, which lets initAttackLabel build the mark the same way for a
// slot without an element.
const char* PartyZelvakIcon::elementMarkFrame(int element) {
    static constexpr const char* kFrames[] = {"icon_small_003.png", "icon_small_004.png",
                                              "icon_small_005.png", "icon_small_006.png",
                                              "icon_small_007.png"};
    return element >= 0 && element < 5 ? kFrames[element] : "transparent1x1.png";
}

PartyZelvakIcon* PartyZelvakIcon::createWithZelvakID(int userZelvakId, bool helper) {
    return engine::createWithInit<PartyZelvakIcon>(
        [&](PartyZelvakIcon& slot) { return slot.initWithZelvakID(userZelvakId, helper); });
}

bool PartyZelvakIcon::initWithZelvakID(int userZelvakId, bool helper) {
    if (!engine::Layer::init()) return false;
    // Has to come before the parts are built, because they look their sprite frames up by name.
    registerPartyStandIns();
    setContentSize({kWidth, kHeight});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    initZelvakInfo(userZelvakId, helper);
    return initZelvakIcon() && initAttackLabel();
}

// mHelper is set before the lookup, so a helper slot without a record is still not blank: it keeps
// mZelvakId -1 and element 6, yet its animations run. In other slots a missing record leaves
// mZelvakId at -1, the value isBlank tests.
void PartyZelvakIcon::initZelvakInfo(int userZelvakId, bool helper) {
    mHelper = helper;
    const Data::UserZelvakInfo* record = findRecord(userZelvakId, helper);
    if (!record) return;  // the blank defaults
    mZelvakId = userZelvakId;
    mMasterId = record->getId();
    // A skill id of -1 stands for no skill; the turn pane then starts hidden.
    mHasSkill = record->getSkillId() != -1;
    mAttack = record->getCurAttack();
    mSkillTurn = record->getSkillTurn();
    mElement = record->getElement(0);
}

bool PartyZelvakIcon::initZelvakIcon() {
    ZelvakIcon* icon = mMasterId != -1 ? ZelvakIcon::createWithZelvakID(mMasterId) : nullptr;
    // Reached for a slot without a record and also when the creature's own icon cannot be created.
    if (!icon) icon = ZelvakIcon::createWithIconType(ZelvakIcon::Type::Blank2);
    mIcon = icon;
    mTurnPane = engine::Sprite::createWithSpriteFrameName("pane_turn.png");
    mReadyPane = engine::Sprite::createWithSpriteFrameName("pane_turn_go.png");
    mTurnLabel = QuestNumericLabel::create(mSkillTurn);
    mGlow = ZelvakIcon::createAbleExertSkillLayer();
    mFlash = engine::LayerColor::create({255, 255, 255, 255}, ZelvakIcon::kSize, ZelvakIcon::kSize);
    if (!mIcon || !mTurnPane || !mReadyPane || !mTurnLabel || !mGlow || !mFlash) return false;

    // Child order over both init halves, back to front: attack pane 0, element mark 1, icon 2,
    // turn and ready panes 3, attack label 4, glow and flash 5.
    mIcon->setPosition(kIconPosition);
    addChild(mIcon, 2);

    const engine::Size pane = mTurnPane->getContentSize();
    mTurnLabel->setFormat("%d");
    mTurnLabel->setScale(kLabelScale);
    // The label is a child of the pane, so it is placed in the pane's coordinates and shrinks or
    // hides with it. In a pane of 60 x 40 it would sit at (26, 22).
    mTurnLabel->setPosition(pane.width / 2 - 4, pane.height / 2 + 2);
    mTurnPane->addChild(mTurnLabel);
    mTurnPane->setPosition(kPanePosition);
    mTurnPane->setVisible(!isBlank() && mHasSkill);
    addChild(mTurnPane, 3);

    mReadyPane->setPosition(kPanePosition);
    mReadyPane->setVisible(false);
    addChild(mReadyPane, 3);

    addChild(mGlow, 5);

    mFlash->setIgnoreAnchorPointForPosition(false);
    mFlash->setAnchorPoint({0.5f, 0.5f});
    mFlash->setPosition(kIconPosition);
    mFlash->setOpacity(0);
    mFlash->setVisible(false);
    addChild(mFlash, 5);
    return true;
}

bool PartyZelvakIcon::initAttackLabel() {
    mAttackPane = engine::Sprite::createWithSpriteFrameName("pane_attack.png");
    mElementMark = engine::Sprite::createWithSpriteFrameName(elementMarkFrame(mElement));
    mAttackLabel = QuestNumericLabel::create(mAttack);
    if (!mAttackPane || !mElementMark || !mAttackLabel) return false;
    mAttackPane->setPosition(kAttackPosition);
    addChild(mAttackPane, 0);
    mElementMark->setPosition(kElementMarkPosition);
    addChild(mElementMark, 1);
    mAttackLabel->setFormat("%0d");
    mAttackLabel->setScale(kLabelScale);
    mAttackLabel->setColorWithElement(mElement);
    mAttackLabel->setPosition(kAttackPosition);
    mAttackLabel->setValue(static_cast<float>(mAttack));
    // Without an element the number is hidden, so an empty slot does not show an attack of 0.
    mAttackLabel->setVisible(mElement != kNoElement);
    addChild(mAttackLabel, 4);
    return true;
}

// mAttack is left alone, so resetAttackWithAnimation can return to the slot's own value. The test
// for 0 comes before the one for negative values: 0 builds no action, while -1 becomes 0.3.
float PartyZelvakIcon::setAttackWithAnimation(int value, float duration, bool withoutJump) {
    if (isBlank()) return 0;
    if (duration == 0) {
        mAttackLabel->setValue(static_cast<float>(value));
        return 0;
    }
    if (duration < 0) duration = kDefaultAttackTime;
    // The offset is zero, so one hop of height 22 ends where it began.
    if (!withoutJump) mAttackLabel->runAction(engine::JumpBy::create(duration, {0, 0}, kAttackJumpHeight, 1));
    raisePopScale(*mAttackLabel);
    mAttackLabel->setValueWithAnimation(static_cast<float>(value), duration, true);
    return duration;
}

float PartyZelvakIcon::resetAttackWithAnimation(float duration) {
    if (isBlank()) return 0;
    if (duration == 0) {
        mAttackLabel->setValue(static_cast<float>(mAttack));
        return 0;
    }
    if (duration < 0) duration = kDefaultAttackTime;
    mAttackLabel->setValueWithAnimation(static_cast<float>(mAttack), duration, false);
    return duration;
}

// Counts the label to the new number and, at 0, goes on to the ready pane. With turns 0 and
// duration -1 the count takes 0.25 and the result is 0.25 + 0.3 = 0.55.
float PartyZelvakIcon::setSkillTurnWithAnimation(int turns, float duration) {
    if (isBlank()) return 0;
    // Already showing ready: without this exit the swap and its sound would play again.
    if (mReadyPane->isVisible() && turns == 0) return 0;
    if (duration < 0) duration = kDefaultTurnTime;
    raisePopScale(*mTurnLabel);
    mTurnLabel->setValueWithAnimation(static_cast<float>(turns), duration, true);
    if (turns == 0) return runChangeSkillTurn(duration, true);
    return duration;
}

// The argument is ignored: the number is set at once and the panes swap with duration 0, so the
// result is 0.3.
float PartyZelvakIcon::resetSkillTurnWithAnimation(float) {
    if (isBlank()) return 0;
    mTurnLabel->setValue(static_cast<float>(mSkillTurn));
    return runChangeSkillTurn(0, false);
}

// For duration 0.25 the outgoing pane waits until 0.40 and is gone at 0.55, when the incoming one
// starts to grow; it settles at 0.85. The returned 0.55 is thus the moment of the change, not the
// end of the pop.
float PartyZelvakIcon::runChangeSkillTurn(float duration, bool ready) {
    if (isBlank()) return 0;
    engine::Sprite* outgoing = ready ? mTurnPane.get() : mReadyPane.get();
    engine::Sprite* incoming = ready ? mReadyPane.get() : mTurnPane.get();
    outgoing->runAction(
        engine::Sequence::create({engine::DelayTime::create(duration + 0.15f),
                                  engine::ScaleTo::create(0.15f, 0), engine::Hide::create()}));
    // At scale 0 the pane can be made visible now without being seen before its delay is over.
    incoming->setScale(0);
    incoming->setVisible(true);
    incoming->runAction(
        engine::Sequence::create({engine::DelayTime::create(duration + 0.3f),
                                  engine::ScaleTo::create(0.25f, 1.15f), engine::ScaleTo::create(0.05f, 1)}));
    setAbleExertSkillEffectAnimation(ready);
    if (ready) Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_SkillCharged);
    return duration + 0.3f;
}

void PartyZelvakIcon::setAbleExertSkillEffectAnimation(bool on) {
    if (isBlank()) return;
    mIcon->setAbleExertSkillEffectAnimation(on);
    // The pulse is added only while none is running, so repeated calls do not stack pulses;
    // switching off just hides the glow.
    if (!mGlow->getActionByTag(kActionTag)) {
        engine::Action* pulse = ZelvakIcon::createAnimationOfAbleExertSkill(15);
        pulse->setTag(kActionTag);
        mGlow->runAction(pulse);
    }
    mGlow->setVisible(on);
}

void PartyZelvakIcon::runScaleAnimation(float duration, float scale) {
    if (isBlank()) return;
    // Two scale actions on one icon would work against each other, so the older one goes first.
    // Both halves aim at fixed scales, so an interrupted pulse still ends at 1.
    mIcon->stopActionByTag(kActionTag);
    engine::Action* pulse = engine::Sequence::create(
        {engine::ScaleTo::create(duration / 2, scale), engine::ScaleTo::create(duration / 2, 1)});
    pulse->setTag(kActionTag);
    mIcon->runAction(pulse);
}

float PartyZelvakIcon::runBlinkAnimation(float duration) {
    // The tag marks a running blink; a second request is dropped, not restarted.
    if (isBlank() || mFlash->getActionByTag(kActionTag)) return 0;
    mFlash->setOpacity(0);
    mFlash->setVisible(true);
    engine::LayerColor* flash = mFlash.get();
    // Rises for 70 percent of the time and falls for 30: a duration of 0.5 gives 0.35 up and 0.15
    // down. The callback then hides the layer again, as it was after init.
    engine::Action* blink = engine::Sequence::create({
        engine::EaseIn(engine::FadeTo::create(0.7f * duration, 255), 1.25f),
        engine::FadeTo::create(0.3f * duration, 0),
        engine::CallFunc::create([flash] {
            flash->setVisible(false);
            flash->setOpacity(0);
        }),
    });
    blink->setTag(kActionTag);
    mFlash->runAction(blink);
    return duration;
}

float PartyZelvakIcon::runDamageAnimation(float duration) {
    if (isBlank()) return 0;
    mIcon->runAction(Keltra::Animation::createVibration(4, 4, duration, 0));
    return duration;
}

}  // namespace Fenwaro::Scenes::Quest
