/*
 * Builds an enemy of the battle row and plays what happens to it: appearing, idling, being hit,
 * attacking, changing states and dying. Two copies of one picture lie over each other, and most
 * motions are run on both so that they stay aligned. The init method makes the parts that the
 * others use unchecked; only the shadow and the poison particles may be absent. Methods that
 * change figures return the seconds their animation takes, with 0 meaning that there is nothing to
 * wait for. Taps inside the enemy's rectangle go to mTapListener.
 */
#include "game/scenes/quest/enemy/Enemy.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Events.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/particles/QuestParticles.h"
#include "game/scenes/quest/effects/Effector.h"
#include "game/scenes/quest/enemy/EnemyHPGauge.h"
#include "game/scenes/quest/enemy/EnemyStandIns.h"
#include "game/scenes/quest/enemy/EnemyTapListener.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/Animation.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {

constexpr float kPictureBaseY = 35;
constexpr float kFloatRise = 175;
constexpr float kIconTurnsScale = 0.6f;
constexpr int kShakeRange = 15;
constexpr float kStartDelayRange = 10;
constexpr int kDamageNumberElement = 6;  // white

// Share of kFloatRise by which a floating enemy is lifted: 87.5 for Size140, 70 for Size230 and
// 17.5 for Size350. Larger pictures rise less, and other sizes stay on the ground.
float floatFactor(Constants::Zelvak::DisplaySize size) {
    switch (size) {
        case Constants::Zelvak::Size140:
            return 0.5f;
        case Constants::Zelvak::Size230:
            return 0.4f;
        case Constants::Zelvak::Size350:
            return 0.1f;
    }
    return 0;
}

// The creature's downloaded picture; the drawn silhouette in its element's colour when the file is not
// there, so that a missing download never drops an enemy from the row.
engine::Sprite* createPicture(int zelvakId, float side, int element) {
    if (engine::Sprite* picture = createZelvakSprite(zelvakId)) return picture;
    // Rounds up to the next silhouette size, so a side of 200 takes 230; above 230 it is 350.
    const int slot = side <= 140 ? 140 : side <= 230 ? 230 : 350;
    engine::Sprite* standIn =
        engine::Sprite::createWithSpriteFrameName(EnemyStandIns::silhouetteFrameName(slot));
    if (standIn) standIn->setColor(EnemyStandIns::elementTint(element));
    return standIn;
}

}  // namespace

Enemy::~Enemy() = default;

Enemy* Enemy::createWithEnemyZelvakInfo(const Data::EnemyZelvakInfo* info) {
    return engine::createWithInit<Enemy>([&](Enemy& enemy) { return enemy.initWithEnemyZelvakInfo(info); });
}

// False means that a required part could not be made: a picture, the gauge or a state icon.
bool Enemy::initWithEnemyZelvakInfo(const Data::EnemyZelvakInfo* info) {
    if (!info || !engine::Layer::init()) return false;
    // Must run before createPicture, which may ask for a silhouette frame by name.
    EnemyStandIns::registerFrames();
    mZelvakId = info->getId();
    mDisplaySize = info->getDisplaySize();
    mFloating = info->getFloatingType() == 1;
    // Only the first element counts for tint and gauge; an enemy without elements is given 6.
    mElement = info->getElements().empty() ? 6 : info->getElements().front();
    mSide = Constants::Zelvak::getDisplaySize(mDisplaySize).width;
    const float side = mSide;
    setContentSize({side, side + EnemyHPGauge::kLayerHeight});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // Together with the false returned from onTouchBegan, this lets the same touch reach other
    // listeners.
    mTouchListener->setSwallowTouches(false);
    mTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    mTouchListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    mTouchListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    mTouchListener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};

    mFront = createPicture(mZelvakId, side, mElement);
    mBack = createPicture(mZelvakId, side, mElement);
    if (!mFront || !mBack) return false;
    const engine::Size picture = mFront->getContentSize();
    // The sprite is placed by its middle, so half the scaled height plus kPictureBaseY puts its
    // lower edge at y = 35 before any floating lift.
    engine::Vec2 at{side / 2, picture.height * kPictureScale / 2 + kPictureBaseY};
    if (mFloating) at.y += kFloatRise * floatFactor(mDisplaySize);
    for (engine::Sprite* p : {mFront.get(), mBack.get()}) {
        p->setScale(kPictureScale);
        p->setPosition(at);
    }
    addChild(mFront.get(), 2);
    addChild(mBack.get(), 1);

    mShadow = engine::Sprite::createWithSpriteFrameName("eff_quest_shadow.png");
    if (mShadow) {
        const engine::Size shadow = mShadow->getContentSize();
        mShadow->setScale(0.5f);
        // Replaces the horizontal half scale so that the shadow is as wide as the unscaled
        // picture: 280 over a shadow of 140 gives 2. The test avoids dividing by zero.
        if (shadow.width > 0) mShadow->setScaleX(picture.width / shadow.width);
        mShadow->setPosition({at.x, shadow.height / 2});
        addChild(mShadow.get(), 0);
    }

    mGauge = EnemyHPGauge::createWithGaugeInfo(mElement, side, static_cast<float>(info->getHp()));
    if (!mGauge) return false;
    mGauge->setPosition({side / 2, 23});
    addChild(mGauge.get(), 4);
    // Needs the gauge, which owns the countdown label. Zero seconds sets the number without
    // animation.
    setAttackIntervalWithAnimation(info->getAttackInterval(), 0);

    mPoisonEffect = Particles::Quest::PoisonState::create();
    if (mPoisonEffect) {
        mPoisonEffect->setPosition({side / 2, side * 0.75f});
        // Keeps the particles quiet until setStateTurn reports poison.
        mPoisonEffect->stopSystem();
        addChild(mPoisonEffect.get(), 6);
    }

    // The icons sit side by side at the right edge, 33.6 apart: for a side of 140 at x = 89.6 and
    // 123.2.
    return initStateIcon(mDefenseDownIcon, "icon_guardbreak.png", {side - 50.4f, 46}) &&
           initStateIcon(mPoisonIcon, "icon_poison.png", {side - 16.8f, 46});
}

// The turn label is a child of the icon, so it moves and hides with it.
bool Enemy::initStateIcon(StateIcon& icon, const char* frameName, engine::Vec2 position) {
    icon.icon = engine::Sprite::createWithSpriteFrameName(frameName);
    icon.turns = QuestNumericLabel::create(0);
    if (!icon.icon || !icon.turns) return false;
    icon.turns->setScale(kIconTurnsScale);
    icon.turns->setPosition({22.4f, 22.4f});
    icon.icon->addChild(icon.turns.get());
    icon.icon->setPosition(position);
    icon.icon->setVisible(false);
    addChild(icon.icon.get(), 5);
    return true;
}

void Enemy::onEnter() {
    engine::Layer::onEnter();
    // Clean-up on removal drops the registration; an enemy added again listens again.
    if (!mTouchListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            mTouchListener.get(), this);
}

// --- showing ---

void Enemy::prepareShowAnimation() {
    // Call before showWithAnimation so that the enemy is not seen ahead of its fade.
    Keltra::setOpacityRecursive(this, 0);
}

void Enemy::show() {
    Keltra::setOpacityRecursive(this, 255);
    startStandAnimation();
}

// Idling begins only after the fade has run its time.
void Enemy::showWithAnimation(float seconds) {
    Keltra::runFadeInWithChildren(this, seconds);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this] { startStandAnimation(); })}));
}

void Enemy::startStandAnimation() {
    if (mFloating) {
        // The front picture runs a copy of the back one's movement, so the two never drift apart.
        const EnemyFloat motion = Effector::createEnemyFloatingAction(mDisplaySize);
        mBack->runAction(motion.movement.get());
        mFront->runAction(Effector::createEnemyFloatingMovement(motion.period));
        // The pulse comes from the same EnemyFloat as the movement, but a missing shadow is
        // allowed.
        if (mShadow) mShadow->runAction(motion.shadowPulse.get());
        return;
    }
    // One delay and one interval for both pictures, so that they hop together.
    const float delay = static_cast<float>(Keltra::getRand()) * kStartDelayRange;
    // Fetched once and handed to both actions; a separate call for each picture could give them
    // different intervals.
    const float interval = Effector::createEnemyStandingActionInterval(mDisplaySize);
    for (engine::Sprite* p : {mFront.get(), mBack.get()}) {
        p->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), Effector::createEnemyStandingAction(mDisplaySize, interval)}));
    }
}

// --- figures ---

float Enemy::setHPWithAnimation(int hp, float seconds) {
    if (seconds == 0) {
        mGauge->setHP(static_cast<float>(hp));
        return 0;
    }
    if (seconds < 0) seconds = kDefaultAnimationSeconds;
    mGauge->setHPWithAnimation(static_cast<float>(hp), seconds);
    return seconds;
}

// Treats seconds as setHPWithAnimation does. The animated path also raises the label's pop scale
// first.
float Enemy::setAttackIntervalWithAnimation(int turns, float seconds) {
    QuestNumericLabel* label = mGauge->getCountdownLabel();
    if (seconds == 0) {
        label->setValue(static_cast<float>(turns));
        return 0;
    }
    if (seconds < 0) seconds = kDefaultAnimationSeconds;
    raisePopScale(*label);
    label->setValueWithAnimation(static_cast<float>(turns), seconds, true);
    return seconds;
}

// Only DefenseDown and Poison have an icon; other states change nothing and return 0. Zero turns
// ends a state, and -1 is one without end.
float Enemy::setStateTurn(Constants::Zelvak::BattleState state, int turns) {
    if (state == Constants::Zelvak::DefenseDown) return setupStateIconTurn(mDefenseDownIcon, turns);
    if (state != Constants::Zelvak::Poison) return 0;
    const float seconds = setupStateIconTurn(mPoisonIcon, turns);
    if (mPoisonEffect) {
        // Restarts the particles only when they are idle, so a renewed poison does not interrupt a
        // running effect.
        if (turns != 0 && !mPoisonEffect->isEmitting()) mPoisonEffect->resetSystem();
        // A positive time here means that the icon was showing, so there was a poison to end.
        if (turns == 0 && seconds > 0) mPoisonEffect->stopSystem();
    }
    return seconds;
}

// Whether the icon is visible decides the path. A shown icon counts to the new number, and at 0 it
// then fades and hides, taking 2 * kIconSeconds. A hidden icon fades in with the number already
// set, or does nothing and returns 0 when turns is 0.
float Enemy::setupStateIconTurn(StateIcon& icon, int turns) {
    // A state without end shows the icon alone.
    icon.turns->setVisible(turns != -1);
    if (icon.icon->isVisible()) {
        icon.turns->setValueWithAnimation(static_cast<float>(turns), kIconSeconds, false);
        if (turns != 0) return kIconSeconds;
        // Waits until the number has counted down. The final Hide matters, since the next call
        // reads visibility to tell whether the state is on.
        icon.icon->runAction(
            engine::Sequence::create({engine::DelayTime::create(kIconSeconds),
                                      engine::FadeOut::create(kIconSeconds), engine::Hide::create()}));
        icon.turns->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kIconSeconds), engine::FadeOut::create(kIconSeconds)}));
        return 2 * kIconSeconds;
    }
    if (turns == 0) return 0;
    // Clears leftover actions before the opacity is reset, so that none of them works against the
    // fade-in.
    icon.icon->stopAllActions();
    icon.turns->stopAllActions();
    icon.icon->setOpacity(0);
    icon.turns->setOpacity(0);
    icon.icon->setVisible(true);
    icon.turns->setValue(static_cast<float>(turns));
    icon.icon->runAction(engine::FadeIn::create(kIconSeconds));
    icon.turns->runAction(engine::FadeIn::create(kIconSeconds));
    return kIconSeconds;
}

// --- motions ---

void Enemy::startDamageAnimation(float seconds, int damage) {
    // The shake is tagged so that a hit during a shake does not start a second one.
    if (!mFront->getActionByTag(kShakeActionTag)) {
        // Each picture gets a shake of its own, built with the same range and time.
        for (engine::Sprite* p : {mFront.get(), mBack.get()}) {
            engine::Action* shake = Keltra::Animation::createVibration(kShakeRange, kShakeRange, seconds, 0);
            shake->setTag(kShakeActionTag);
            p->runAction(shake);
        }
    }
    // Outside the test above, so a hit during a shake still shows its number.
    runDamageLabelAnimation(damage);
}

void Enemy::runDamageLabelAnimation(int damage) {
    const TimedSprite number = Effector::createJumpNumericLabelAction(damage, kDamageNumberElement);
    if (!number.node) return;
    const engine::Size picture = mBack->getContentSize();
    const float r = static_cast<float>(Keltra::getRand());
    // Spreads the numbers so that quick hits do not all overlap: for r from 0 to 1 and a width of
    // 200, x runs from 50 to 150. The height is a quarter of the unscaled picture below its
    // middle.
    number.node->setPosition(
        {picture.width * 0.25f + picture.width * 0.5f * r, mBack->getPosition().y - picture.height * 0.25f});
    addChild(number.node.get(), 6);
    number.node->runAction(number.action.get());
}

// Swells for 60% of the time and shrinks back for 40%. With one second, onHit is called at 0.6 s
// and receives 0.4, the time left. An empty onHit is allowed.
void Enemy::startAttackAnimation(float seconds, std::function<void(float)> onHit) {
    const float swell = seconds * 0.6f;
    const float rest = seconds * 0.4f;
    mBack->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(swell, kAttackScale), engine::ScaleTo::create(rest, kPictureScale)}));
    // Only the front picture's sequence carries the callback, so one attack reports one hit.
    mFront->runAction(engine::Sequence::create({engine::ScaleTo::create(swell, kAttackScale),
                                                engine::CallFunc::create([onHit = std::move(onHit), rest] {
                                                    if (onHit) onHit(rest);
                                                }),
                                                engine::ScaleTo::create(rest, kPictureScale)}));
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_EnemyAttack);
}

// Fades the enemy out but leaves it in the scene; removing it is up to the caller.
void Enemy::startDeadAnimation(float seconds) {
    Keltra::runFadeOutWithChildren(this, seconds);
}

// --- touch ---

engine::Rect Enemy::getWorldRect() const {
    // The position is in the parent's space and has to be converted before it can be compared with
    // a touch; without a parent it is used as it stands.
    const engine::Vec2 position =
        getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    const engine::Size size = getContentSize();
    const engine::Vec2 anchor = getAnchorPoint();
    // Steps back from the anchor to the lower left corner: a width of 140 with anchor 0.5 at x =
    // 300 starts at 230.
    return {{position.x - anchor.x * size.width, position.y - anchor.y * size.height}, size};
}

// The tap is reported when the finger goes down, not on release. Returning false leaves the touch
// unclaimed, so no move or end follows for it here.
bool Enemy::onTouchBegan(engine::Touch* touch) {
    if (mTapListener && getWorldRect().containsPoint(touch->getLocation())) mTapListener->onEnemyTapped(this);
    return false;
}

}  // namespace Fenwaro::Scenes::Quest
