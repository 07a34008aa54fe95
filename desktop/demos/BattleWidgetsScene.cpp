/*
 * Runs the battle's party row, enemies, HP gauge, counters and effects without a quest behind
 * them. create() first fills the data stores with a made-up party, because init() builds the party
 * layer from those ids. Icon taps and a stepped script both lead to attack(), which throws a ball
 * and passes the damage through hit() to kill(); that drops a reward and, after the last enemy,
 * queues a new wave. The scene keeps the HP, turn and reward numbers itself and tells the widgets
 * what to show. Later steps are timed by actions that call back into the scene.
 */
#include "desktop/demos/BattleWidgetsScene.h"

#include <algorithm>
#include <string>

#include "desktop/demos/Demos.h"
#include "desktop/demos/EffectsStage.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/quest/effects/EffectArt.h"
#include "game/scenes/quest/effects/Effector.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/party/PartyStandIns.h"
#include "game/scenes/quest/party/PartyZelvakIcon.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace demos {

namespace {

namespace Q = Fenwaro::Scenes::Quest;
namespace Z = Fenwaro::Constants::Zelvak;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Q::Effector;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
const char* const kElements[] = {"fire", "water", "earth", "light", "darkness"};
// The ball takes this long to reach its goal; attack() also counts it into the duration it
// returns.
constexpr float kFlightSeconds = 0.25f;
// The hit lands a little into the effect, as the battle's does.
constexpr float kHitDelay = 0.3f;
constexpr int kSingleDamage = 450;
constexpr int kAllDamage = 260;
constexpr int kEnemyStrike = 310;
// Appears both in the list of friends and in the quest data, which is how the quest's helper is
// matched to a creature.
constexpr int kHelperUserId = 900;
// The counters' icons stand at these two points and the drops fly to them, so moving a constant
// moves both.
constexpr engine::Vec2 kCoinCounter{430, 1230};
constexpr engine::Vec2 kTalismanCounter{590, 1230};

// One creature in the form the data stores read. The first id names the owned copy, the second its
// kind; experience and skill level are the same for all.
Value owned(int userZelvakId, int zelvakId, int level) {
    return ValueMap{{"user_zelvak_id", userZelvakId},
                    {"zelvak_id", zelvakId},
                    {"level", level},
                    {"exp", 0},
                    {"skill_lv", 1}};
}

// A party of one creature of each element (fire, water, earth, light, darkness) and a helper leading a
// second water creature, as a quest start leaves the stores. No file is written.
void seedParty() {
    // The pictures are registered before any widget is created, since the widgets look them up by
    // frame name.
    prepareCreatureIcons();
    Q::registerPartyStandIns();
    Q::addEffectArt();
    Q::addQuestFontArt();
    addPlayerGaugeArt();

    using Fenwaro::Data::Server::DataWriter;
    // The ids 2001 to 2005 return in the quest's party below and in init(); the three lists have
    // to agree.
    const ValueVector creatures{owned(2001, 1, 30), owned(2002, 4, 25), owned(2003, 7, 20),
                                owned(2004, 10, 40), owned(2005, 13, 35)};
    // The nesting copies a server answer, because the writers expect the whole answer and not just
    // its inner part.
    DataWriter::updateUserZelvakData(
        ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_zelvaks", creatures}}}}}});
    const ValueMap helper{{"id", kHelperUserId},
                          {"lv", 50},
                          {"name", "helper"},
                          {"is_friend", true},
                          {"zelvak", owned(9100, 5, 45)}};
    DataWriter::updateUserFriendDataForFriendAvailable(
        ValueMap{{"data", ValueMap{{"user_friends", ValueVector{helper}}}}});
    // The list of battles stays empty: the enemies come from newWave() instead.
    DataWriter::updateQuestData(
        ValueMap{{"data", ValueMap{{"stage_challenge_id", 1},
                                   {"dungeon_id", 1},
                                   {"stage_id", 1},
                                   {"helper_user_id", kHelperUserId},
                                   {"zelvak_party", ValueMap{{"party_id", 1},
                                                             {"boss_zelvak_id", 2001},
                                                             {"member_zelvak_id_1", 2002},
                                                             {"member_zelvak_id_2", 2003},
                                                             {"member_zelvak_id_3", 2004},
                                                             {"member_zelvak_id_4", 2005}}},
                                   {"battles", ValueVector{}}}}});
}

// Gives the world position of the node's anchor, which is the centre only for nodes anchored in
// their middle.
engine::Vec2 worldCentre(const engine::Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

}  // namespace

BattleWidgetsScene* BattleWidgetsScene::create() {
    // Has to come before the scene is built, because init() creates the party layer and sprites
    // from what is stored here.
    seedParty();
    return engine::createWithInit<BattleWidgetsScene>();
}

bool BattleWidgetsScene::init() {
    if (!engine::Scene::init()) return false;
    addChild(engine::LayerGradient::create({18, 20, 44, 255}, {62, 44, 70, 255}), -2);
    // Where the board would be.
    auto* board = engine::LayerColor::create({10, 10, 22, 200}, 720, 330);
    // The band from 330 to 660 is also the one in which addControls() accepts a tap.
    board->setPosition(0, 330);
    addChild(board, -1);

    mEnemies = Q::EnemyLayer::create({720, 420});
    mEnemies->setPosition(360, 880);
    mEnemies->setListener(this);
    addChild(mEnemies.get(), 1);
    mTarget = Q::Target::create();
    addChild(mTarget.get(), 2);

    // The first five entries are the ids seeded above. The last slot has no id of its own here.
    mParty = Q::PartyLayer::createWithPartyZelvakIDs({2001, 2002, 2003, 2004, 2005, -1});
    if (!mParty || !mEnemies || !mTarget) return false;
    mParty->setPosition(360, 245);
    mParty->setListener(this);
    addChild(mParty.get(), 1);
    // The scene counts the skill turns itself, starting from what each icon shows. A slot without
    // an icon keeps its initial value.
    for (int slot = 0; slot < 6; ++slot)
        if (Q::PartyZelvakIcon* icon = mParty->getIcon(slot))
            mTurnsLeft[static_cast<std::size_t>(slot)] = icon->getSkillTurn();

    mHP = Q::PlayerHPGauge::createWithGaugeInfo({720, 60}, {40, 30}, 460);
    if (!mHP) return false;
    mHP->setPosition(360, 140);
    mHP->setMaxHP(kMaxHP);
    mHP->setHP(kMaxHP);
    addChild(mHP.get(), 1);

    buildInfoBar();
    mStatus = engine::Label::createWithTTF("", kFont, 30);
    mStatus->setPosition(360, 620);
    addChild(mStatus.get(), 3);
    auto* hint = engine::Label::createWithTTF(
        "tap an ally: attack    hold: attack all    tap an enemy: target\nspace / tap here: next step    "
        "back: "
        "previous",
        kFont, 22);
    hint->setPosition(360, 370);
    addChild(hint, 3);
    addControls();
    // Comes last, because it uses the enemy row, the target marker and the status label.
    newWave();
    return true;
}

void BattleWidgetsScene::buildInfoBar() {
    auto* bar = engine::LayerColor::create({0, 0, 0, 150}, 720, 60);
    bar->setPosition(0, 1200);
    addChild(bar, 0);
    mCoinIcon = engine::Sprite::createWithSpriteFrameName("icon_small_002.png");
    mTalismanIcon = engine::Sprite::createWithSpriteFrameName("item_ohuda_normal.png");
    mCoinLabel = Q::QuestNumericLabel::create(0);
    mTalismanLabel = Q::QuestNumericLabel::create(0);
    // If one part is missing, none is added. The counters may thus be absent, which is why
    // dropReward() tests the labels before using them.
    if (!mCoinIcon || !mTalismanIcon || !mCoinLabel || !mTalismanLabel) return;
    mCoinIcon->setPosition(kCoinCounter);
    mTalismanIcon->setPosition(kTalismanCounter);
    mTalismanIcon->setScale(0.5f);
    mCoinLabel->setPosition(500, 1230);
    mTalismanLabel->setPosition(650, 1230);
    // A range-for over a braced list needs one element type, hence the casts to Node.
    for (engine::Node* n :
         {mCoinIcon.get(), mTalismanIcon.get(), static_cast<engine::Node*>(mCoinLabel.get()),
          static_cast<engine::Node*>(mTalismanLabel.get())})
        addChild(n, 1);
}

void BattleWidgetsScene::addControls() {
    // The party panel and the enemy row answer their own touches; elsewhere a tap steps the script.
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Only touches that begin in the board's band are taken, the edges excluded; the step follows
    // on release.
    touch->onTouchBegan = [](engine::Touch* t, engine::Event*) {
        const float y = t->getLocation().y;
        return y > 330 && y < 660;
    };
    touch->onTouchEnded = [this](engine::Touch*, engine::Event*) { playStep(mStep + 1); };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        // Stepping back from the first step gives -1, which playStep() wraps round to the last.
        if (key == engine::KeyCode::Back) playStep(mStep - 1);
        if (key == engine::KeyCode::Space || key == engine::KeyCode::Enter) playStep(mStep + 1);
    };
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touch, this);
    events->addEventListenerWithSceneGraphPriority(keys, this);
}

void BattleWidgetsScene::setStatus(const std::string& text) {
    if (mStatus) mStatus->setString(text);
}

void BattleWidgetsScene::newWave() {
    // Allows the next cleared wave to queue its successor.
    mWaveQueued = false;
    mRecords.clear();
    // The elements move on by one with each wave. At base 0 they are 0, 1 and 4; at base 3 they
    // are 3, 4 and 2.
    const int base = mWave % 5;
    // The same numbers go into the records and into the scene's own count, so both start level.
    mEnemyHP = {900, 1800, 700};
    mRecords.push_back(enemyRecord(1, Z::Size140, base, mEnemyHP[0], 2, 0));
    mRecords.push_back(enemyRecord(2, Z::Size230, (base + 1) % 5, mEnemyHP[1], 3, 1));
    mRecords.push_back(enemyRecord(3, Z::Size140, (base + 4) % 5, mEnemyHP[2], 1, 0));
    std::vector<const Fenwaro::Data::EnemyZelvakInfo*> list;
    // The pointers are collected only after the last push_back, since a growing vector may move
    // its elements and leave earlier pointers dangling.
    for (const auto& r : mRecords)
        list.push_back(&r);
    mEnemies->resetEnemies(list);
    mEnemies->showEnemies(0.75f);
    // The lock is an index, so it would fall on an unrelated enemy of the new wave if it were
    // kept.
    mTarget->hide(0);
    mLocked = -1;
    // Raised after the elements are chosen: the wave built with mWave at 0 is announced as wave 1.
    ++mWave;
    setStatus("wave " + std::to_string(mWave));
}

void BattleWidgetsScene::playStep(int index) {
    // The remainder of a negative number is negative in C++, so kSteps is added before the second
    // one. Index -1 becomes kSteps - 1, and kSteps becomes 0.
    mStep = (index % kSteps + kSteps) % kSteps;
    if (mStep < 10) {
        // Steps 0 to 9 go through the five elements in pairs, first one enemy, then all. Step 7
        // gives element 3, light, against all enemies.
        const int element = mStep / 2;
        const bool all = mStep % 2 == 1;
        attack(slotOfElement(element), all);
        setStatus(std::string(kElements[element]) + (all ? ": all enemies" : ": one enemy"));
    } else if (mStep == 10) {
        enemiesAttack();
        setStatus("the enemies strike");
    } else {
        recover(600);
        setStatus("recovery");
    }
}

// The lowest slot with the element wins, so a second creature of the same element is passed over.
// If none has it, the element number itself serves as the slot, which fits the order in which the
// party was seeded.
int BattleWidgetsScene::slotOfElement(int element) const {
    for (int slot = 0; slot < Q::PartyLayer::kSlotCount; ++slot)
        if (const Q::PartyZelvakIcon* icon = mParty->getIcon(slot); icon && icon->getElement() == element)
            return slot;
    return element;
}

// A living locked enemy comes first, otherwise the living one with the lowest index. With HP of 0,
// 1800 and 700 and no lock the answer is 1; -1 means that nobody is left.
int BattleWidgetsScene::targetFor() const {
    if (mLocked >= 0 && mEnemyHP[static_cast<std::size_t>(mLocked)] > 0) return mLocked;
    for (int i = 0; i < kEnemyCount; ++i)
        if (mEnemyHP[static_cast<std::size_t>(i)] > 0 && mEnemies->getEnemy(i)) return i;
    return -1;
}

// Goes by the scene's own numbers, so an enemy still playing its death animation already counts as
// dead.
bool BattleWidgetsScene::allDead() const {
    return std::all_of(mEnemyHP.begin(), mEnemyHP.end(), [](int hp) { return hp <= 0; });
}

// Falls back to the middle of the row when that enemy does not exist.
engine::Vec2 BattleWidgetsScene::pictureCentre(int enemy) const {
    const Q::Enemy* e = mEnemies->getEnemy(enemy);
    return e ? worldCentre(e->getFrontPicture()) : worldCentre(mEnemies.get());
}

// Returns how long the attack takes in seconds, or 0 when none was started: an empty slot, an
// element beyond the five known ones, or no living target.
float BattleWidgetsScene::attack(int slot, bool allEnemies) {
    Q::PartyZelvakIcon* icon = mParty->getIcon(slot);
    if (!icon || icon->isBlank() || icon->getElement() > 4) return 0;
    // From here on -1 stands for all enemies, both in the effect and in the damage step, so a
    // single attack without a target has to leave first.
    const int target = allEnemies ? -1 : targetFor();
    if (!allEnemies && target < 0) return 0;
    const int element = icon->getElement();
    icon->runScaleAnimation(0.3f, 1.1f);
    icon->runBlinkAnimation(0.15f);
    countSkillTurn(slot);

    // The landing point is fixed at launch; the ball does not follow an enemy that moves.
    const engine::Vec2 land = allEnemies ? worldCentre(mEnemies.get()) : pictureCentre(target);
    engine::Sprite* ball = Effector::createAttackBall(element);
    if (!ball) return 0;
    ball->setPosition(worldCentre(icon));
    ball->setGlobalZOrder(Effector::kAttackZ);
    addChild(ball, 5);
    // The ball lands after 0.25 s and starts the effect; the damage follows 0.3 s later, at 0.55
    // s. The sequence runs on the ball itself, so RemoveSelf must stay last: removing the ball
    // earlier would cut off the steps after it.
    ball->runAction(engine::Sequence::create({
        engine::JumpTo::create(kFlightSeconds, land, 150, 1),
        engine::CallFunc::create(
            [this, land, element, target] { Effector::runAttackEffect(this, land, element, target); }),
        engine::DelayTime::create(kHitDelay),
        engine::CallFunc::create([this, target] {
            if (target >= 0) {
                hit(target, kSingleDamage);
                return;
            }
            // Dead or absent enemies need no test here, because hit() ignores them.
            for (int i = 0; i < kEnemyCount; ++i)
                hit(i, kAllDamage);
        }),
        engine::RemoveSelf::create(),
    }));
    return kFlightSeconds + 2.15f;
}

// All slots attack at the same moment, and those that cannot are skipped by attack(). Six
// attackers deal 6 * 260 = 1560 to each enemy, which leaves the one with 1800 HP at 240.
void BattleWidgetsScene::attackWithWholeParty() {
    for (int slot = 0; slot < Q::PartyLayer::kSlotCount; ++slot)
        attack(slot, true);
}

// Called once for each attack. A skill of three turns counts 2, 1, 0 over three attacks, and the
// fourth puts it back to 3.
void BattleWidgetsScene::countSkillTurn(int slot) {
    Q::PartyZelvakIcon* icon = mParty->getIcon(slot);
    int& left = mTurnsLeft[static_cast<std::size_t>(slot)];
    if (!icon || !icon->hasSkill()) return;
    if (left == 0) {
        // A ready skill is used up by the next attack and starts counting again.
        icon->resetSkillTurnWithAnimation(0.3f);
        // Read after the reset, so it gives the full count again and not the 0 just used up.
        left = icon->getSkillTurn();
        return;
    }
    icon->setSkillTurnWithAnimation(--left, 0.3f);
}

void BattleWidgetsScene::hit(int enemy, int damage) {
    int& hp = mEnemyHP[static_cast<std::size_t>(enemy)];
    Q::Enemy* e = mEnemies->getEnemy(enemy);
    // A dead enemy takes no more damage, so kill() runs once per enemy even when several balls
    // land together.
    if (hp <= 0 || !e) return;
    // Held at 0, so the gauge never gets a negative value. An enemy with 900 HP falls to 450 and
    // then to 0 under two single hits.
    hp = std::max(0, hp - damage);
    e->startDamageAnimation(0.25f, damage);
    e->setHPWithAnimation(hp, 0.25f);
    if (hp == 0) kill(enemy);
}

void BattleWidgetsScene::kill(int enemy) {
    Q::Enemy* e = mEnemies->getEnemy(enemy);
    if (!e) return;
    e->startDeadAnimation(0.5f);
    // The marker must not stay on a dead enemy; the next attack then chooses a target by itself.
    if (mLocked == enemy) {
        mLocked = -1;
        mTarget->hide(0.25f);
    }
    // Taken now and handed on by value, since the drop starts later, when the picture may have
    // changed.
    const engine::Vec2 at = pictureCentre(enemy);
    Q::TimedSprite reward = Effector::createGetRewardMoneyActionSprite([] {});
    if (reward.node) {
        reward.node->setPosition(at);
        addChild(reward.node.get(), 6);
        reward.node->runAction(reward.action.get());
    }
    // Waits for the reward animation to finish before the drop begins. It runs on the scene, so it
    // does not depend on the reward's own node.
    runAction(
        engine::Sequence::create({engine::DelayTime::create(reward.seconds),
                                  engine::CallFunc::create([this, enemy, at] { dropReward(enemy, at); })}));
    // The flag keeps a second wave from being queued while one is waiting. Four seconds are left
    // for the death and reward animations to play.
    if (allDead() && !mWaveQueued) {
        mWaveQueued = true;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(4.0f), engine::CallFunc::create([this] { newWave(); })}));
    }
}

void BattleWidgetsScene::dropReward(int enemy, engine::Vec2 from) {
    // Even enemies drop coins, odd ones a talisman; each flies to its counter.
    if (enemy % 2 == 0) {
        // Enemies 0 and 2 add 100 coins each and enemy 1 a talisman, so a full wave is worth 200
        // coins and one talisman. The totals grow in the callbacks and not when the drop starts.
        Q::MoneyDrop drop = Effector::createAcquireDropMoneyActionSprite(from, kCoinCounter, [this] {
            mCoins += 100;
            if (mCoinLabel) mCoinLabel->setValueWithAnimation(static_cast<float>(mCoins), 0.3f, true);
        });
        // Nodes and actions belong together by index; an empty place is passed over.
        for (std::size_t i = 0; i < drop.nodes.size(); ++i) {
            if (!drop.nodes[i]) continue;
            addChild(drop.nodes[i].get(), 6);
            drop.nodes[i]->runAction(drop.actions[i].get());
        }
        return;
    }
    Q::TalismanDrop drop =
        Effector::createAcquireDropOfudaActionSprite(1 + mWave % 5, from, kTalismanCounter, [this] {
            ++mTalismans;
            if (mTalismanLabel) mTalismanLabel->setValue(static_cast<float>(mTalismans));
        });
    // The grid is what enters the scene, while the action runs on the sprite, so both are needed.
    if (drop.grid && drop.sprite) {
        addChild(drop.grid.get(), 6);
        drop.sprite->runAction(drop.action.get());
    }
}

void BattleWidgetsScene::enemiesAttack() {
    float delay = 0;
    for (int i = 0; i < kEnemyCount; ++i) {
        Q::Enemy* e = mEnemies->getEnemy(i);
        if (!e || mEnemyHP[static_cast<std::size_t>(i)] <= 0) continue;
        // Copied now, because the callback runs later and newWave() may have refilled the records
        // by then.
        const int interval = mRecords[static_cast<std::size_t>(i)].getAttackInterval();
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::CallFunc::create([this, e, interval] {
                 // The damage is applied from the attack's own callback, so that it follows the
                 // enemy's movement: the icons shake, the gauge falls, and the enemy's interval
                 // goes back to its full value.
                 e->startAttackAnimation(0.15f, [this, e, interval](float) {
                     for (int slot = 0; slot < Q::PartyLayer::kSlotCount; ++slot)
                         if (Q::PartyZelvakIcon* icon = mParty->getIcon(slot)) icon->runDamageAnimation(0.3f);
                     mHP->runDamageEffect();
                     mPartyHP -= kEnemyStrike;
                     // A party at 250 HP would fall to -60 and is set to 1 instead, with the
                     // effect for holding on.
                     if (mPartyHP <= 0) {
                         // The party holds on at 1 HP.
                         mPartyHP = 1;
                         mHP->runWithstandEffect();
                     }
                     mHP->setHPWithAnimation(mPartyHP);
                     e->setAttackIntervalWithAnimation(interval, 0.3f);
                 });
             })}));
        // Only living enemies add to the delay, so three strike at 0, 0.45 and 0.9 s, and two at 0
        // and 0.45 s without a gap for the dead one.
        delay += 0.45f;
    }
}

void BattleWidgetsScene::recover(int amount) {
    // No more than what is missing: with 200 HP lost, a recovery of 600 heals and shows 200, and
    // at full HP it shows 0.
    const int healed = std::min(amount, kMaxHP - mPartyHP);
    mHP->setRecoveryValueWithAnimation(0.3f, healed);
    // The number appears first; the gauge and the stored HP follow 0.3 s later, and then the
    // number fades.
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0.3f), engine::CallFunc::create([this, healed] {
                                      mHP->runRecoveryEffect(0.5f);
                                      mPartyHP += healed;
                                      mHP->setHPWithAnimation(mPartyHP);
                                      mHP->hideRecoveryValueWithAnimation(0.5f);
                                  })}));
}

void BattleWidgetsScene::lockTarget(int index) {
    // A second tap on the locked enemy releases it.
    if (index == mLocked) {
        mLocked = -1;
        mTarget->hide(0.25f);
        return;
    }
    // The range is tested before the index is used on the array. A dead or absent enemy leaves the
    // present lock as it was.
    if (index < 0 || index >= kEnemyCount || mEnemyHP[static_cast<std::size_t>(index)] <= 0 ||
        !mEnemies->getEnemy(index))
        return;
    mLocked = index;
    mTarget->setPosition(pictureCentre(index));
    // A visible marker simply jumps to the new enemy; the appearing animation is played only when
    // it was hidden.
    if (!mTarget->isVisible()) mTarget->show(0.25f);
}

void BattleWidgetsScene::onEnemyTapped(int index) {
    lockTarget(index);
}

void BattleWidgetsScene::onPartyIconTapped(int slot) {
    // The duration that attack() returns is not needed here, since nothing waits for the attack to
    // end.
    attack(slot, false);
}

void BattleWidgetsScene::onPartyIconLongTapped(int slot) {
    attack(slot, true);
}

engine::Scene* makeBattleWidgetsDemo() {
    return BattleWidgetsScene::create();
}

}  // namespace demos
