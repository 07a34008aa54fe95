// The battle scene's view operations: what World asks of the widgets, and how long each takes.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/actions/Ease.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/Effector.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/BattleCounterLabel.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/scene/ScrollTitleLabel.h"
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"
#include "game/scenes/quest/stage/StageBGLayer.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "keltra/ui/Animation.h"

namespace Fenwaro::Scenes::Quest {

namespace {

namespace SE = ResourcesPath::SE;
using Data::Local::QuestProgressDataManager;

constexpr float kCounterSeconds = 0.3f;
constexpr float kIconPulseSeconds = 0.3f;
constexpr float kIconPulseScale = 1.1f;
constexpr float kSkillTurnSeconds = 0.3f;
constexpr float kBlinkSeconds = 0.15f;
constexpr float kBallFlightSeconds = 0.2f;
constexpr float kBallArc = 150;
constexpr float kBallGrownScale = 1.5f;
constexpr float kBallLandedScale = 0.5f;
// Share of an ally attack's whole length after which its damage is dealt.
constexpr float kHitShare = 0.75f;
constexpr float kEnemyShowSeconds = 0.75f;
constexpr float kEnemyHPSeconds = 0.25f;
constexpr float kEnemyCountdownSeconds = 0.3f;
constexpr float kEnemyDamageSeconds = 0.25f;
constexpr float kDeathSeconds = 0.5f;
// Extra wait before the kill reward is credited, on top of the time killEnemy returns.
constexpr float kAfterReward = 0.1f;
constexpr float kEnemyAttackSeconds = 0.15f;
// The length reported for an enemy attack, longer than the 0.15 seconds given to the enemy layer
// for the movement.
constexpr float kEnemyAttackLength = 0.45f;
constexpr float kBackgroundFlashSeconds = 0.05f;
constexpr float kPartyShakeSeconds = 0.3f;
constexpr float kTargetSeconds = 0.25f;
constexpr float kHeartFlightSeconds = 0.25f;
constexpr float kRecoveryValueSeconds = 0.3f;
constexpr float kRecoveryHideSeconds = 0.5f;
constexpr float kRecoveryEffectSeconds = 0.5f;
constexpr float kGaugeShakeSeconds = 0.25f;
constexpr float kGuardBreakSeconds = 0.75f;
constexpr float kDropPowerArc = 220;

QuestProgressDataManager& progress() {
    return *QuestProgressDataManager::getInstance();
}

}  // namespace

// How long the impact part of an ally attack is taken to last; runAllyAttackAnimation adds it to
// the delay and the ball's flight. Element 1 has the longest time in both cases: 2.0 seconds
// against all enemies and 1.2 against one.
float QuestScene::impactSeconds(int element, bool allEnemies) {
    if (allEnemies) {
        switch (element) {
            case 0:
                return 1.3f;
            case 1:
                return 2.0f;
            case 2:
            case 3:
            case 4:
                return 1.5f;
            default:
                return 1.0f;
        }
    }
    return element == 1 ? 1.2f : 1.0f;
}

// Null means no sound, so updateCombo stays silent for a combo of zero or less.
const char* QuestScene::comboSound(int combo) {
    return combo < 1 ? nullptr : BattleRules::comboSound(combo);
}

// --- Places ----------------------------------------------------------------------------------------

PartyZelvakIcon* QuestScene::icon(int slot) const {
    // Null when there is no party layer; the callers here check for null, so an empty slot simply
    // shows nothing.
    return mParty ? mParty->getIcon(slot) : nullptr;
}

Enemy* QuestScene::enemy(int index) const {
    return mEnemies ? mEnemies->getEnemy(index) : nullptr;
}

// Goes through world space, so the node may sit at any depth and under any parent. The node must
// not be null.
engine::Vec2 QuestScene::toScene(const engine::Node* node, const engine::Vec2& local) const {
    return convertToNodeSpace(node->convertToWorldSpace(local));
}

engine::Vec2 QuestScene::enemyRowCentre() const {
    // Without an enemy layer the middle of the scene serves as the target, so effects still have a
    // place to go.
    if (!mEnemies) return {getContentSize().width / 2, getContentSize().height / 2};
    const engine::Size size = mEnemies->getContentSize();
    return toScene(mEnemies.get(), {size.width / 2, size.height / 2});
}

engine::Vec2 QuestScene::enemyCentre(int index) const {
    Enemy* e = enemy(index);
    // A missing enemy falls back to the middle of the row.
    if (!e) return enemyRowCentre();
    const engine::Rect rect = e->getWorldRect();
    return convertToNodeSpace({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
}

engine::Vec2 QuestScene::iconCentre(int slot) const {
    PartyZelvakIcon* i = icon(slot);
    // Without an icon the point is the middle of the scene's bottom edge.
    if (!i) return {getContentSize().width / 2, 0};
    const engine::Size size = i->getContentSize();
    return toScene(i, {size.width / 2, size.height / 2});
}

// --- Info bar and help page ------------------------------------------------------------------------

void QuestScene::setDungeonStageName(const std::string& dungeon, const std::string& stage) {
    if (ScrollTitleLabel* label = getDungeonNameLabel()) label->setString(dungeon);
    if (ScrollTitleLabel* label = getStageNameLabel()) label->setString(stage);
    if (mHelp) mHelp->setDungeonStageName(dungeon, stage);
}

void QuestScene::setBattleMapCount(int count) {
    // The count is kept even when there is no counter label to show it.
    mMapCount = count;
    if (BattleCounterLabel* counter = getBattleCounter()) counter->setBattleCount(count);
}

void QuestScene::setCurrentBattleMap(int battle, float seconds) {
    mCurrentMap = battle;
    // Exactly zero seconds selects the default of 0.3 here, whereas the coin and talisman counters
    // below pass zero on unchanged.
    if (BattleCounterLabel* counter = getBattleCounter())
        counter->setValueWithAnimation(static_cast<float>(battle), seconds == 0 ? kCounterSeconds : seconds,
                                       false);
}

void QuestScene::setCoinCount(int coins, float seconds) {
    if (NumericLabel* counter = getCoinCounter())
        counter->setValueWithAnimation(static_cast<float>(coins), seconds, false);
}

void QuestScene::setOfudaCount(int talismans, float seconds) {
    if (NumericLabel* counter = getOfudaCounter())
        counter->setValueWithAnimation(static_cast<float>(talismans), seconds, false);
}

void QuestScene::setupHelpMapInfo(int battle, int count) {
    if (mPuzzle) mPuzzle->darken(true);
    if (mHelp) mHelp->setupHelpMapInfo(battle, count);
}

void QuestScene::setupHelpAcquiredInfo(int coins, int exp, const std::vector<int>& talismanZelvakIds) {
    if (mHelp) mHelp->setupHelpAcquiredInfo(coins, exp, talismanZelvakIds);
}

// --- Party and HP ----------------------------------------------------------------------------------

void QuestScene::setPartyZelvakIcons(const std::vector<int>& zelvakIds) {
    if (!mParty) return;
    // The slots are built from the owned creatures behind the battle's statuses; a slot World leaves
    // empty stays empty.
    PartyLayer::ZelvakIDs owned{-1, -1, -1, -1, -1, -1};
    for (int slot = 0; slot < PartyLayer::kSlotCount; ++slot) {
        // The list may be shorter than the party; slots past its end count as empty.
        const int id =
            slot < static_cast<int>(zelvakIds.size()) ? zelvakIds[static_cast<std::size_t>(slot)] : -1;
        if (id < 0) continue;
        const auto* ally = progress().getAllyZelvakInfo(slot);
        // The id of the user's own record wins over the one passed in. If slot 2 is passed 40 and
        // its record has user id 913, the party gets 913; without a record it gets 40.
        owned[static_cast<std::size_t>(slot)] =
            ally && ally->getUserRecord() ? ally->getUserRecord()->getUserZelvakId() : id;
    }
    mParty->resetMembers(owned);
}

void QuestScene::setPlayerHP(int hp, int maxHP) {
    if (!mHPGauge) return;
    // The maximum goes in first, so the new HP is never set against the old maximum.
    mHPGauge->setMaxHP(maxHP);
    mHPGauge->setHP(hp);
}

// The gauge decides how long this takes; with no gauge the result is 0 and there is nothing to
// wait for.
float QuestScene::setPlayerHPWithAnimation(int hp) {
    return mHPGauge ? mHPGauge->setHPWithAnimation(hp) : 0;
}

void QuestScene::updateCombo(int combo) {
    if (const char* sound = comboSound(combo)) playSE(sound);
}

void QuestScene::finishCombo() {}

// Sends an orb of the element's colour from a drop to a party icon, then pulses the icon and calls
// arrived. With a null drop the orb starts from the icon itself and loops back to it.
void QuestScene::runDropPower(float seconds, const Drop* from, int slot, Element element, Callback arrived) {
    PartyZelvakIcon* target = icon(slot);
    engine::ParticleSystem* orb = target ? Effector::createDropPower(element) : nullptr;
    if (!orb) {
        // With no icon or no orb the callback still comes after the same number of seconds, so the
        // battle's timing does not depend on the picture.
        later(seconds, std::move(arrived));
        return;
    }
    // The start point is worked out now and the drop is not touched again, so it may be removed
    // while the orb is in flight.
    const engine::Vec2 start =
        from ? toScene(from, {from->getContentSize().width / 2, from->getContentSize().height / 2})
             : iconCentre(slot);
    const engine::Vec2 end = iconCentre(slot);
    orb->setPosition(start);
    orb->setGlobalZOrder(Effector::kAttackZ);
    addChild(orb, 7);
    orb->resetSystem();
    // Both control points lie 220 above the ends, which makes the orb rise and then come down on
    // the icon. The removal is last because the orb itself carries this sequence.
    orb->runAction(engine::Sequence::create({
        engine::BezierTo::create(seconds, start + engine::Vec2(0, kDropPowerArc),
                                 end + engine::Vec2(0, kDropPowerArc), end),
        engine::CallFunc::create([this, slot, arrived = std::move(arrived)] {
            // The icon is looked up again on arrival, since the party may have been rebuilt during
            // the flight.
            if (PartyZelvakIcon* i = icon(slot)) i->runScaleAnimation(kIconPulseSeconds, kIconPulseScale);
            if (arrived) arrived();
        }),
        engine::RemoveSelf::create(),
    }));
}

void QuestScene::setAllyAttack(int slot, int value, bool reset) {
    PartyZelvakIcon* i = icon(slot);
    if (!i) return;
    // A reset shows the turn's starting value at once; it may hold the leaders' boosts, so the value
    // World passes is shown rather than the creature's recorded attack.
    if (reset)
        i->setAttackWithAnimation(value, 0, true);
    else
        i->setAttackWithAnimation(value, -1, false);
}

float QuestScene::setAllySkillTurn(int slot, int turns) {
    if (PartyZelvakIcon* i = icon(slot)) i->setSkillTurnWithAnimation(turns, kSkillTurnSeconds);
    // World's turn-end wait rests on this fixed length, whether or not the skill became ready.
    return kSkillTurnSeconds;
}

float QuestScene::resetAllySkillTurn(int slot) {
    if (PartyZelvakIcon* i = icon(slot)) i->resetSkillTurnWithAnimation(kSkillTurnSeconds);
    // Like setAllySkillTurn, this returns the fixed length even for an empty slot.
    return kSkillTurnSeconds;
}

void QuestScene::runAllyIconScaleAnimation(int slot, float seconds) {
    if (PartyZelvakIcon* i = icon(slot))
        i->runScaleAnimation(seconds <= 0 ? kIconPulseSeconds : seconds, kIconPulseScale);
}

float QuestScene::runAllyBlinkAnimation(int slot) {
    PartyZelvakIcon* i = icon(slot);
    return i ? i->runBlinkAnimation(kBlinkSeconds) : 0;
}

// Throws a ball from the icon at one enemy, or at the middle of the row when target is negative,
// and returns the length of the whole show. For element 1 against one enemy with no delay, that is
// 0 + 0.2 + 1.2 = 1.4 seconds, and hit is due at 0.75 of it, 1.05 seconds. Each path schedules hit
// exactly once.
float QuestScene::runAllyAttackAnimation(int slot, int target, Element element, Callback hit, float delay) {
    const bool all = target < 0;
    // A negative target skips the enemy check, so an attack on all needs only the icon.
    if (!icon(slot) || (!all && !enemy(target))) {
        // Nothing to show, but the damage is still dealt.
        later(0, std::move(hit));
        return 0;
    }
    // A negative delay would shorten the length and bring the damage forward, so it counts as
    // zero.
    delay = std::max(delay, 0.0f);
    const float length = delay + kBallFlightSeconds + impactSeconds(element, all);
    // The damage is due whether or not the ball makes it.
    later(length * kHitShare, std::move(hit));

    engine::Sprite* ball = Effector::createAttackBall(element);
    // The full length is returned even without a ball, because the damage above is already timed
    // against it.
    if (!ball) return length;
    // The landing point is fixed at launch, so the ball and its effect end there even if the enemy
    // goes away meanwhile.
    const engine::Vec2 land = all ? enemyRowCentre() : enemyCentre(target);
    ball->setPosition(iconCentre(slot));
    ball->setGlobalZOrder(Effector::kAttackZ);
    addChild(ball, 7);
    std::vector<engine::Action*> steps;
    // A delay shorter than one frame at 60 frames a second leaves no time to grow, so the ball
    // starts at full size.
    if (delay < 1.0f / 60) {
        ball->setScale(kBallGrownScale);
    } else {
        // The ball starts almost invisible and grows over the delay, so the wait itself shows the
        // attack building up.
        ball->setScale(0.01f);
        steps.push_back(engine::ScaleTo::create(delay, kBallGrownScale));
    }
    // The jump and the shrinking run side by side with equal length and easing, so the ball
    // reaches half size just as it lands.
    steps.push_back(engine::Spawn::create({
        engine::EaseOut(engine::JumpTo::create(kBallFlightSeconds, land, kBallArc, 1), 1.25f),
        engine::EaseOut(engine::ScaleTo::create(kBallFlightSeconds, kBallLandedScale), 1.25f),
    }));
    steps.push_back(engine::CallFunc::create(
        [this, land, element, target] { Effector::runAttackEffect(this, land, element, target); }));
    // Removal comes after the effect call; the other way round, the ball's sequence could end
    // before the effect was started.
    steps.push_back(engine::RemoveSelf::create());
    ball->runAction(engine::Sequence::create(steps));
    return length;
}

// Flies a copy of the drop's heart to the middle of the HP gauge and calls arrived there. The
// returned time is the flight time, or 0 when there is no visible heart or no gauge.
float QuestScene::runDropRecoveryAnimation(const Drop* drop, Callback arrived) {
    engine::Sprite* heart = drop ? drop->getOptionSprite(Drop::kOptionHeart) : nullptr;
    if (!heart || !heart->isVisible() || !mHPGauge) {
        later(0, std::move(arrived));
        return 0;
    }
    // A separate sprite flies, so the drop and its heart can be cleared from the board without
    // cutting the flight short.
    engine::Sprite* flying = engine::Sprite::createWithSpriteFrame(heart->getSpriteFrame());
    if (!flying) {
        // Here a heart was due but its copy could not be made, so the callback keeps the normal
        // flight time instead of coming at once.
        later(kHeartFlightSeconds, std::move(arrived));
        return kHeartFlightSeconds;
    }
    const engine::Size heartSize = heart->getContentSize();
    flying->setPosition(toScene(heart, {heartSize.width / 2, heartSize.height / 2}));
    flying->setGlobalZOrder(Effector::kAttackZ);
    addChild(flying, 7);
    const engine::Size gaugeSize = mHPGauge->getContentSize();
    const engine::Vec2 to = toScene(mHPGauge.get(), {gaugeSize.width / 2, gaugeSize.height / 2});
    flying->runAction(engine::Sequence::create({
        engine::MoveTo::create(kHeartFlightSeconds, to),
        engine::CallFunc::create([arrived = std::move(arrived)] {
            if (arrived) arrived();
        }),
        engine::RemoveSelf::create(),
    }));
    return kHeartFlightSeconds;
}

float QuestScene::setRecoveryValueWithAnimation(int value) {
    // Returning 0 tells the caller there is nothing to wait for.
    if (!mHPGauge) return 0;
    mHPGauge->setRecoveryValueWithAnimation(kRecoveryValueSeconds, value);
    return kRecoveryValueSeconds;
}

float QuestScene::hideRecoveryValueWithAnimation() {
    if (!mHPGauge) return 0;
    mHPGauge->hideRecoveryValueWithAnimation(kRecoveryHideSeconds);
    return kRecoveryHideSeconds;
}

float QuestScene::runRecoveryEffect() {
    // The gauge returns its own length here, unlike the two recovery value calls above, which
    // return the constant they pass.
    return mHPGauge ? mHPGauge->runRecoveryEffect(kRecoveryEffectSeconds) : 0;
}

float QuestScene::runDamageEffect(int /*damage*/) {
    if (!mHPGauge) return 0;
    mHPGauge->runDamageEffect();
    // The gauge's shake reports no time, so a fixed length is returned for the caller to wait on.
    return kGaugeShakeSeconds;
}

float QuestScene::runWithstandEffect() {
    if (!mHPGauge) return 0;
    mHPGauge->runWithstandEffect();
    // The effect plays on its own; 0 lets the battle go on without waiting for it.
    return 0;
}

// --- Enemies ---------------------------------------------------------------------------------------

void QuestScene::resetEnemies(const EnemyList& enemies) {
    if (!mEnemies) return;
    std::vector<const Data::EnemyZelvakInfo*> records;
    for (const auto* status : enemies)
        records.push_back(status ? status->getEnemyRecord() : nullptr);
    mEnemies->resetEnemies(records);
}

void QuestScene::showEnemies(Callback shown) {
    if (mEnemies) mEnemies->showEnemies(kEnemyShowSeconds);
    // The callback is scheduled even without an enemy layer, then with no wait, so the battle is
    // never held up by a missing widget.
    later(mEnemies ? kEnemyShowSeconds : 0, std::move(shown));
}

void QuestScene::setEnemyHP(int index, int hp) {
    if (Enemy* e = enemy(index)) e->setHPWithAnimation(hp, kEnemyHPSeconds);
}

float QuestScene::setEnemyAttackInterval(int index, int turns, float seconds) {
    Enemy* e = enemy(index);
    // Zero or negative seconds select the default of 0.3; the enemy returns how long the change
    // takes.
    return e ? e->setAttackIntervalWithAnimation(turns, seconds <= 0 ? kEnemyCountdownSeconds : seconds) : 0;
}

void QuestScene::setEnemyStateTurn(int index, int kind, int turns) {
    Enemy* e = enemy(index);
    if (!e) return;
    namespace Z = Constants::Zelvak;
    // Kind 0 is poison and kind 1 is lowered defence; other kinds are ignored.
    if (kind == 0)
        e->setStateTurn(Z::Poison, turns);
    else if (kind == 1)
        e->setStateTurn(Z::DefenseDown, turns);
}

float QuestScene::runEnemyDamageAnimation(int index, int damage, int hp) {
    Enemy* e = enemy(index);
    if (!e) return 0;
    // The damage and the HP bar start together and both run for 0.25 seconds, so the returned time
    // covers both. If one constant changes, the return value must follow the longer.
    e->startDamageAnimation(kEnemyDamageSeconds, damage);
    e->setHPWithAnimation(hp, kEnemyHPSeconds);
    return kEnemyDamageSeconds;
}

// Plays the death and the money effect together, and calls rewarded a little after the returned
// time. If the money effect lasts 0.6 seconds, the result is 1.1 and the callback comes at 1.2, so
// a caller that waits only for the result goes on before the reward is credited.
float QuestScene::killEnemy(int index, Callback rewarded) {
    Enemy* e = enemy(index);
    if (!e) {
        // The reward is credited all the same.
        later(0, std::move(rewarded));
        return 0;
    }
    // The centre is read before the death animation starts, so that animation cannot shift the
    // place of the reward.
    const engine::Vec2 centre = enemyCentre(index);
    e->startDeadAnimation(kDeathSeconds);
    // The effect gets an empty callback because the reward is timed separately below, which also
    // works when no sprite was made.
    TimedSprite reward = Effector::createGetRewardMoneyActionSprite({});
    if (reward.node && reward.action) {
        reward.node->setPosition(centre);
        reward.node->setGlobalZOrder(Effector::kAttackZ);
        addChild(reward.node.get(), 7);
        reward.node->runAction(reward.action.get());
    }
    later(reward.seconds + kDeathSeconds + kAfterReward, std::move(rewarded));
    return reward.seconds + kDeathSeconds;
}

float QuestScene::runEnemyAttackAnimation(int index, int /*damage*/) {
    if (!enemy(index)) return 0;
    // The callback holds its own reference to the background, so it stays valid until the enemy
    // layer is done with it.
    engine::RefPtr<StageBGLayer> background = mBackground;
    // No null check is needed for mEnemies, since enemy() returns null without it and the method
    // has already left.
    mEnemies->startAttackAnimation(index, kEnemyAttackSeconds, [background](float) {
        if (background) background->runDamageAnimation(kBackgroundFlashSeconds);
    });
    // The blow falls on the party as a whole, so every icon present shakes.
    for (int slot = 0; slot < PartyLayer::kSlotCount; ++slot)
        if (PartyZelvakIcon* i = icon(slot)) i->runDamageAnimation(kPartyShakeSeconds);
    return kEnemyAttackLength;
}

void QuestScene::runTargetEnemyAnimation(int index) {
    if (!mTarget || !enemy(index)) return;
    // The marker is placed in its parent's space, not the scene's, so the enemy's centre goes out
    // to world space and back in. The marker must already have a parent.
    mTarget->setPosition(mTarget->getParent()->convertToNodeSpace(convertToWorldSpace(enemyCentre(index))));
    mTarget->show(kTargetSeconds);
}

void QuestScene::hideTargetEnemyAnimation() {
    if (mTarget) mTarget->hide(kTargetSeconds);
}

float QuestScene::runPoisonAttackSkillEffect(const std::vector<int>& enemies) {
    // The effects all start at once, so the wait is the longest of them and not their sum. Indices
    // with no enemy add nothing, and an empty list gives 0.
    float longest = 0;
    for (int index : enemies) {
        if (!enemy(index)) continue;
        TimedSprite effect = Effector::createPoisonAttackSkillActionEffect();
        if (!effect.node || !effect.action) continue;
        effect.node->setPosition(enemyCentre(index));
        effect.node->setGlobalZOrder(Effector::kAttackZ);
        addChild(effect.node.get(), 7);
        effect.node->runAction(effect.action.get());
        longest = std::max(longest, effect.seconds);
    }
    return longest;
}

float QuestScene::runEnemyGuardBreakSkillEffect(const std::vector<int>& /*enemies*/) {
    if (!mBackground) return 0;
    // The whole background shakes once, whichever enemies are hit.
    mBackground->runShakeAnimation(kGuardBreakSeconds);
    return kGuardBreakSeconds;
}

float QuestScene::runSlowdownSkillEffect(const std::vector<std::pair<int, int>>& turnsAndEnemies) {
    playSE(SE::Puzzle_Threat);
    // The effect calls this back with a time x, which is shared out as 0.8 for the shaking and 0.2
    // for the countdown change. With x = 0.5 that is 0.4 and 0.1 seconds. The list is captured by
    // value because the call can come after this method has returned.
    const auto cue = [this, turnsAndEnemies](float x) {
        for (const auto& [turns, index] : turnsAndEnemies) {
            Enemy* e = enemy(index);
            if (!e) continue;
            // This reference keeps the enemy alive until the last step of its sequence has used
            // it.
            engine::RefPtr<Enemy> held(e);
            e->runAction(engine::Sequence::create({
                Keltra::Animation::createVibration(15, 0, 0.8f * x, 0),
                engine::CallFunc::create(
                    [held, turns, x] { held->setAttackIntervalWithAnimation(turns, 0.2f * x); }),
            }));
        }
    };
    TimedSprite effect = Effector::createSlowdownSkillActionSprite(cue);
    if (!effect.node || !effect.action) {
        // Without the effect nobody would call the cue, so it is run here with zero time and the
        // new turn counts still reach the enemies.
        cue(0);
        return 0;
    }
    effect.node->setPosition(enemyRowCentre());
    effect.node->setGlobalZOrder(Effector::kAttackZ);
    addChild(effect.node.get(), 7);
    effect.node->runAction(effect.action.get());
    return effect.seconds;
}

float QuestScene::runAcquireDropMoneyAnimation(int index, Callback arrived) {
    playSE(SE::Puzzle_EnemyDropItem);
    // The coins fly to the layout's coin point; if the layout has none, they go to the middle of
    // the scene's top edge.
    engine::Node* anchor = LayoutInfo::Info::getBGCoinPointNode(this);
    const engine::Vec2 to =
        anchor ? toScene(anchor, {anchor->getContentSize().width / 2, anchor->getContentSize().height / 2})
               : engine::Vec2(getContentSize().width / 2, getContentSize().height);
    // The callback is handed over to the effect here and not scheduled by this method, so its
    // timing belongs to the effect.
    MoneyDrop drop = Effector::createAcquireDropMoneyActionSprite(enemyCentre(index), to, std::move(arrived));
    for (std::size_t k = 0; k < drop.nodes.size(); ++k) {
        // Nodes and actions are paired by index, so both lists need the same length. An incomplete
        // pair is skipped without changing the returned time.
        if (!drop.nodes[k] || !drop.actions[k]) continue;
        drop.nodes[k]->setGlobalZOrder(Effector::kAttackZ);
        addChild(drop.nodes[k].get(), 7);
        drop.nodes[k]->runAction(drop.actions[k].get());
    }
    return drop.seconds;
}

float QuestScene::runAcquireDropOfudaAnimation(int index, int rarity, Callback arrived) {
    playSE(SE::Puzzle_EnemyDropItem);
    engine::Node* anchor = LayoutInfo::Info::getBGOfudaPointNode(this);
    const engine::Vec2 to =
        anchor ? toScene(anchor, {anchor->getContentSize().width / 2, anchor->getContentSize().height / 2})
               : engine::Vec2(getContentSize().width / 2, getContentSize().height);
    TalismanDrop drop =
        Effector::createAcquireDropOfudaActionSprite(rarity, enemyCentre(index), to, std::move(arrived));
    // The grid is what joins the scene, while the draw order and the action go to the sprite, so
    // all three parts must be there.
    if (drop.grid && drop.sprite && drop.action) {
        drop.sprite->setGlobalZOrder(Effector::kAttackZ);
        addChild(drop.grid.get(), 7);
        drop.sprite->runAction(drop.action.get());
    }
    return drop.seconds;
}

float QuestScene::changePuzzleDropElement(Element from, Element to) {
    // The board returns how long the change takes; without a board there is nothing to wait for.
    return mPuzzle ? mPuzzle->changeDropElement(from, to) : 0;
}

// --- Skill dialog and panel ------------------------------------------------------------------------

void QuestScene::showSkillDialog(bool ready, bool usable, const std::string& name,
                                 const std::string& description, Callback yes, Callback no) {
    // Without the overlays no dialog appears, and neither yes nor no is called from here.
    if (mOverlays)
        mOverlays->showSkillDialog(ready, usable, name, description, std::move(yes), std::move(no));
}

bool QuestScene::showAllySkillInfo(int slot, bool leaderSkillActive) {
    const auto* ally = progress().getAllyZelvakInfo(slot);
    // False means nothing was shown: there is no panel, the slot has no ally, or the ally has no
    // user record behind it.
    if (!mSkillPanel || !ally || !ally->getUserRecord()) return false;
    const Data::UserZelvakInfo& record = *ally->getUserRecord();
    // This is a local filled from the user's record and passed by address, so the pointer is good
    // only during the call below.
    AllySkillPanelInfo info;
    info.name = record.getName();
    info.level = record.getLevel();
    info.elements = record.getElements();
    info.races = record.getRaces();
    info.skillId = record.getSkillId();
    info.skillName = record.getSkillName();
    info.skillTurns = record.getSkillTurn();
    info.bossSkillId = record.getBossSkillId();
    info.bossSkillName = record.getBossSkillName();
    return mSkillPanel->showAllySkillInfo(&info, leaderSkillActive);
}

void QuestScene::hideAllySkillInfo() {
    if (mSkillPanel) mSkillPanel->hideAllySkillInfo();
}

}  // namespace Fenwaro::Scenes::Quest
