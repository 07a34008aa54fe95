// World's skills and party icons: the skill dialog, the long-press skill panel, whether a skill may be
// used, and the effects of every skill type.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/data/master/SkillDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/puzzle/BattleBoard.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/World.h"
#include "game/scenes/quest/world/WorldController.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Data::QuestEnemyZelvakStatus;
using Data::SkillInfo;
using Data::Local::QuestProgressDataManager;
namespace Z = Constants::Zelvak;

// The enemies' state turns and the death check follow a skill's effect after this.
constexpr float kAfterSkill = 0.25f;

}  // namespace

// Opens the panel only during PlayerMove of a battle, and only for a slot that holds an ally. The
// board is stopped and the state changed only once the view reports the panel as shown, so a
// refused panel leaves the turn untouched.
void World::onPartyIconLongTapped(int slot) {
    if (!isAllowUserAction() || !progress().getAllyZelvakInfo(slot)) return;
    const bool leader =
        slot == QuestProgressDataManager::kLeaderSlot || slot == QuestProgressDataManager::kHelperSlot;
    if (!mView.showAllySkillInfo(slot, leader)) return;
    mSkillInfoShown = true;
    if (mBoard) mBoard->stopPuzzle();
    // Leaving PlayerMove makes isAllowUserAction false, so further icon taps and long taps are
    // ignored while the panel is up.
    mBattleState = Waiting;
}

void World::onPartyIconTouchEnded(int /*slot*/) {
    // The flag ties this to a panel that was really opened. Without it, the end of an ordinary
    // touch would force StartPuzzle in the middle of whatever step is running.
    if (!mSkillInfoShown) return;
    mView.hideAllySkillInfo();
    mSkillInfoShown = false;
    // The board was stopped when the panel opened, so play resumes through StartPuzzle and not
    // straight in PlayerMove.
    mBattleState = StartPuzzle;
}

// Accepts null, so callers can pass a slot lookup directly. Skill ids start at 1; 0 or less means
// the ally has none.
bool World::hasSkill(const Data::QuestAllyZelvakStatus* ally) {
    return ally && ally->getRecord() && ally->getRecord()->getSkillId() >= 1;
}

void World::onPartyIconTapped(int slot) {
    if (!isAllowUserAction()) return;
    if (mController && !mController->hookPartyIconTapped(slot)) return;
    const auto* ally = progress().getAllyZelvakInfo(slot);
    if (!hasSkill(ally)) return;
    const int skillId = ally->getRecord()->getSkillId();
    // The dialog opens even for a skill that can't be used yet. A usable skill is also ready, but
    // a ready one may be unusable because BattleRules rejects the current situation.
    const bool ready = ally->getRemainingSkillTurn() < 1;
    const bool usable = ableExertSkill(slot);
    const std::string description =
        Data::Local::SkillDataManager::getInstance()->getSkillInfo(skillId).mDescription;
    mView.showSkillDialog(
        ready, usable, ally->getRecord()->getSkillName(), description,
        [this, slot, skillId, usable] {
            // A dialog closed after the turn moved on uses nothing.
            if (!usable || !isAllowUserAction() || !exertSkill(slot, skillId)) return;
            // The ally is looked up again because this runs when the dialog is answered.
            // exertSkill resets the countdown itself only for an effect with a duration; this
            // reset also covers one that returned 0.
            if (auto* user = progress().getAllyZelvakInfo(slot)) user->resetRemainingSkillTurn();
            mView.resetAllySkillTurn(slot);
        },
        [this, slot, ready] {
            // Reported for any ready skill, even one that had nothing to act on.
            if (ready && mController) mController->hookCancelExertSkill(slot);
        });
}

// Null enemies get an entry too (absent, not dead, HP 0, element -1), so a position in this list
// is also the enemy's index.
std::vector<BattleRules::TargetCandidate> World::targetCandidates() const {
    std::vector<BattleRules::TargetCandidate> candidates;
    for (const auto* e : progress().getEnemyZelvakInfoList())
        candidates.push_back({e != nullptr, e && e->isDead(), e ? e->getCurrentHP() : 0,
                              e && e->getRecord() ? e->getRecord()->getElement() : -1});
    return candidates;
}

std::vector<int> World::livingEnemiesFromLast() const {
    const auto enemies = progress().getEnemyZelvakInfoList();
    std::vector<int> living;
    // The size becomes an int before 1 is subtracted, so an empty row starts at -1 and the loop is
    // skipped. With enemy 1 of three dead, the result is {2, 0}.
    for (int i = static_cast<int>(enemies.size()) - 1; i >= 0; --i)
        if (enemies[static_cast<size_t>(i)] && !enemies[static_cast<size_t>(i)]->isDead())
            living.push_back(i);
    return living;
}

int World::getSkillTargetEnemy(int slot) const {
    const auto& p = progress();
    // A lock wins before the slot is looked at, so it decides even for an ally without a record.
    if (p.mCurTargetEnemyIdx >= 0) return p.mCurTargetEnemyIdx;
    const auto* ally = p.getAllyZelvakInfo(slot);
    if (!ally || !ally->getRecord()) return -1;
    const auto candidates = targetCandidates();
    // The choice works on each enemy's current HP as it stands, with no other pending hits
    // subtracted.
    std::vector<int> hp;
    for (const auto& c : candidates)
        hp.push_back(c.currentHP);
    return BattleRules::chooseTargetEnemy(ally->getRecord()->getElements(), candidates, hp);
}

bool World::ableGuardBreakSkill(const SkillInfo& skill) const {
    std::vector<std::vector<float>> living;
    for (const auto* enemy : progress().getEnemyZelvakInfoList()) {
        if (!enemy || enemy->isDead()) continue;
        // The list is added before its states are read, so a living enemy without DefenseDown
        // still counts, as an empty list. One enemy at 0.5 and one with none give {{0.5}, {}}.
        std::vector<float>& values = living.emplace_back();
        for (const auto* state : enemy->getStateList(Z::DefenseDown))
            values.push_back(state->value);
    }
    return BattleRules::ableGuardBreakSkill(skill.mDefenseDown, living);
}

// Collects the facts for BattleRules without changing anything, so it can be asked just to fill
// the dialog. The countdown is checked here and not in exertSkill, which relies on its caller for
// that.
bool World::ableExertSkill(int slot) const {
    const auto& p = progress();
    const auto* ally = p.getAllyZelvakInfo(slot);
    if (!hasSkill(ally) || ally->getRemainingSkillTurn() > 0) return false;
    const SkillInfo skill =
        Data::Local::SkillDataManager::getInstance()->getSkillInfo(ally->getRecord()->getSkillId());
    const auto enemies = p.getEnemyZelvakInfoList();
    BattleRules::SkillSituation s;
    s.targetExists = getSkillTargetEnemy(slot) != -1;
    s.boardHasSource = mBoard && mBoard->countElemtDrop(skill.mSrcElement) > 0;
    s.hpBelowMax = p.mCurPlayerHP < p.mMaxPlayerHP;
    s.delayUsedThisTurn = p.mDelaySkillCount > 0;
    s.anyEnemyPoisoned = std::any_of(enemies.begin(), enemies.end(), [](const QuestEnemyZelvakStatus* e) {
        return e && e->isStateEffective(Z::Poison);
    });
    // The enemies' DefenseDown states are read only for a skill of that type; for the others the
    // flag stays false.
    s.guardBreakAble = skill.mSkillType == SkillInfo::DefenseDown && ableGuardBreakSkill(skill);
    return BattleRules::ableExertSkill(skill.mSkillType, s);
}

bool World::exertSkill(int slot, int skillId) {
    const SkillInfo skill = Data::Local::SkillDataManager::getInstance()->getSkillInfo(skillId);
    auto* ally = progress().getAllyZelvakInfo(slot);
    if (skill.mId < 1 || !ally) return false;
    const float duration = skillEffect(slot, skill);
    if (mBoard) mBoard->stopPuzzle();
    // The exact comparison with -1 is sound because the effects return that literal. A result of
    // -1 gives false and the countdown stays; 0 gives true and the caller resets it. Both restart
    // the puzzle, since the board has just been stopped.
    if (duration <= 0) {
        mBattleState = StartPuzzle;
        // No effect still spends the skill; nothing to act on does not.
        return duration != -1;
    }
    if (mBoard && skill.mSkillType != SkillInfo::ConvertBeads) mBoard->darken(true);
    mBattleState = Waiting;
    mView.playSoundEffect(ResourcesPath::SE::Puzzle_ExertSkill);
    ally->resetRemainingSkillTurn();
    // The state stays Waiting until this fires, which keeps the player from acting: a 1 s effect
    // holds the turn for 1.25 s. Damage dealt in the attack's hit callback has to land within that
    // time for the death check to see it.
    mScheduler.delay(duration + kAfterSkill, [this] {
        updateEnemiesStateTurn();
        // A skill that leaves no enemy standing ends the turn, and with it the wave.
        checkDeathOfEnemies(StartPuzzle, FinishTurn);
    });
    return true;
}

// Returns the seconds to wait, 0 for an effect with nothing to wait for, or -1 when there was
// nothing to act on. States, countdowns and healing are applied at once, while attacks deal damage
// only when the view calls their hit.
float World::skillEffect(int slot, const SkillInfo& skill) {
    switch (skill.mSkillType) {
        case SkillInfo::ConvertBeads:
            return mView.changePuzzleDropElement(skill.mSrcElement, skill.mDestElement);
        case SkillInfo::Heal: {
            const float shown = mView.setRecoveryValueWithAnimation(skill.mRecovery);
            // Both recovery animations run together, so the longer one counts: 0.8 s and 0.5 s
            // give 0.8.
            return std::max(shown, recoveryPlayerHP(skill.mRecovery));
        }
        case SkillInfo::DefenseDown:
            return startGuardBreakSkill(slot, skill);
        case SkillInfo::DelayAttack: {
            const float duration = startSlowdownSkill(slot, skill);
            // ableExertSkill reads this count to tell whether a delay was already used this turn.
            ++progress().mDelaySkillCount;
            return duration;
        }
        case SkillInfo::ScrapeHP:
            return startScrapeHPSkillAttack(slot, skill);
        case SkillInfo::Poison:
            return startPoisonSkill(slot, skill);
        case SkillInfo::Shield:
            progress().addShield(1, skill.mDamageDown, slot);
            return mView.runAllyBlinkAnimation(slot);
        default:
            return BattleRules::isSkillAttack(skill.mSkillType) ? startSkillAttack(slot, skill) : 0.0f;
    }
}

float World::startSkillAttack(int slot, const SkillInfo& skill) {
    const auto* ally = progress().getAllyZelvakInfo(slot);
    if (!ally) return -1;
    const bool all = BattleRules::skillHitsAll(skill.mSkillType);
    std::vector<int> targets;
    if (all) {
        targets = livingEnemiesFromLast();
        // Hits on the whole row go from the first index to the last, so {2, 0} becomes {0, 2}.
        std::reverse(targets.begin(), targets.end());
    } else if (const int target = getSkillTargetEnemy(slot); progress().getEnemyZelvakInfo(target)) {
        targets.push_back(target);
    }
    if (targets.empty()) return -1;
    const int element = skill.mTargetElement;
    // The value is fixed from the ally's attack at the moment of use, not when the hit lands.
    const int value = BattleRules::skillAttackValue(skill, ally->getCurrentAttack());
    const bool fixed = BattleRules::skillDealsFixedDamage(skill.mSkillType);
    // Skills deal their own value: no controller rewrite.
    const auto hit = [this, targets, element, value, fixed] {
        // Indices are captured by value and each enemy looked up again, because the view may call
        // this after the function has returned.
        for (int i : targets) {
            auto* enemy = progress().getEnemyZelvakInfo(i);
            if (!enemy) continue;
            const int dealt = enemy->damage(element, value, fixed);
            mView.runEnemyDamageAnimation(i, dealt, enemy->getCurrentHP());
        }
    };
    // Target -1 tells the view that the attack is aimed at the whole row.
    return mView.runAllyAttackAnimation(slot, all ? -1 : targets.front(), element, hit, 0);
}

float World::startScrapeHPSkillAttack(int slot, const SkillInfo& skill) {
    const auto* ally = progress().getAllyZelvakInfo(slot);
    const int target = getSkillTargetEnemy(slot);
    // The target may be -1 here; the code counts on the lookup giving null for it, which then ends
    // as nothing to act on.
    const auto* enemy = progress().getEnemyZelvakInfo(target);
    if (!ally || !ally->getRecord() || !enemy) return -1;
    // The damage comes from the enemy's HP now, so a change before the hit doesn't alter it. It is
    // dealt as fixed damage without an element; the ally's element only goes to the animation.
    const int value = BattleRules::scrapeDamage(enemy->getCurrentHP(), skill.mScrape);
    const auto hit = [this, target, value] {
        auto* e = progress().getEnemyZelvakInfo(target);
        if (!e) return;
        const int dealt = e->damage(Z::Element::None, value, true);
        mView.runEnemyDamageAnimation(target, dealt, e->getCurrentHP());
        mView.playSoundEffect(ResourcesPath::SE::Puzzle_ScrapeHP);
    };
    return mView.runAllyAttackAnimation(slot, target, ally->getRecord()->getElement(), hit, 0);
}

float World::startPoisonSkill(int /*slot*/, const SkillInfo& skill) {
    const std::vector<int> enemies = livingEnemiesFromLast();
    if (enemies.empty()) return -1;
    // The poison is in place before its animation starts. The damage needs the cast because braces
    // don't allow an int to narrow to float.
    for (int i : enemies)
        progress().getEnemyZelvakInfo(i)->addState(
            {Z::Poison, skill.mTurn, static_cast<float>(skill.mDamage), skill.mTurn});
    return mView.runPoisonAttackSkillEffect(enemies);
}

float World::startGuardBreakSkill(int /*slot*/, const SkillInfo& skill) {
    // Checked again because the dialog's answer was worked out when it opened. It is one answer
    // for the whole row: once it passes, every living enemy gets the state.
    if (!ableGuardBreakSkill(skill)) return -1;
    const std::vector<int> enemies = livingEnemiesFromLast();
    if (enemies.empty()) return -1;
    for (int i : enemies)
        progress().getEnemyZelvakInfo(i)->addState(
            {Z::DefenseDown, skill.mTurn, skill.mDefenseDown, skill.mTurn});
    return mView.runEnemyGuardBreakSkillEffect(enemies);
}

float World::startSlowdownSkill(int /*slot*/, const SkillInfo& skill) {
    const std::vector<int> enemies = livingEnemiesFromLast();
    if (enemies.empty()) return -1;
    std::vector<std::pair<int, int>> turnsAndEnemies;
    for (int i : enemies) {
        auto* enemy = progress().getEnemyZelvakInfo(i);
        enemy->setAttackCountdown(
            BattleRules::delayedCountdown(enemy->getAttackCountdown(), skill.mDelayTurn));
        // The countdown is read back after being set, so the view shows what is stored. The pair
        // is countdown first, then index: enemy 1 now at 3 gives {3, 1}.
        turnsAndEnemies.emplace_back(enemy->getAttackCountdown(), i);
    }
    return mView.runSlowdownSkillEffect(turnsAndEnemies);
}

}  // namespace Fenwaro::Scenes::Quest
