#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/scenes/quest/enemy/EnemyLayerListener.h"
#include "game/scenes/quest/party/PartyLayerListener.h"

namespace engine {
class Label;
}

namespace Fenwaro::Scenes::Quest {
class EnemyLayer;
class PartyLayer;
class PlayerHPGauge;
class QuestNumericLabel;
class Target;
}  // namespace Fenwaro::Scenes::Quest

namespace demos {

// The battle's widgets together on one screen, driven by hand: three enemies with their gauges and the
// target marker above, the party panel and the party's HP gauge below, coin and talisman counters on
// top. Allies throw their element's attack at the locked target or at all enemies, the enemies take
// the damage numbers and die with their drops, the enemies strike back, the party recovers. The demo,
// its tests and the benchmark share it.
class BattleWidgetsScene final : public engine::Scene,
                                 public Fenwaro::Scenes::Quest::EnemyLayerListener,
                                 public Fenwaro::Scenes::Quest::PartyLayerListener {
public:
    static constexpr int kEnemyCount = 3;
    static constexpr int kMaxHP = 2400;
    static constexpr int kSteps = 12;

    // Seeds the party and the helper's quest as a quest start leaves them, and builds the scene.
    static BattleWidgetsScene* create();
    bool init() override;

    // The ally in `slot` attacks with its element: the locked target (else the first living enemy), or
    // all enemies. Returns the seconds until its effect has played, 0 when the slot has no creature.
    float attack(int slot, bool allEnemies);
    // Every ally that can attack does, on all enemies at once.
    void attackWithWholeParty();
    // Every living enemy strikes the party in turn.
    void enemiesAttack();
    void recover(int amount);
    // Locks the target on a living enemy, or releases it when it was locked there already.
    void lockTarget(int index);
    // Step `index` of the scripted round: each element's single and all-enemy attack, the enemies'
    // strike, a recovery.
    void playStep(int index);
    // A new wave of three enemies, faded in.
    void newWave();

    Fenwaro::Scenes::Quest::EnemyLayer* getEnemyLayer() const { return mEnemies.get(); }
    Fenwaro::Scenes::Quest::PartyLayer* getPartyLayer() const { return mParty.get(); }
    Fenwaro::Scenes::Quest::PlayerHPGauge* getHPGauge() const { return mHP.get(); }
    Fenwaro::Scenes::Quest::Target* getTarget() const { return mTarget.get(); }
    int getLockedTarget() const { return mLocked; }
    int getEnemyHP(int index) const { return mEnemyHP.at(static_cast<std::size_t>(index)); }
    int getCoins() const { return mCoins; }
    int getTalismans() const { return mTalismans; }
    int getWave() const { return mWave; }
    int getPartyHP() const { return mPartyHP; }

    void onEnemyTapped(int index) override;
    void onPartyIconTapped(int slot) override;
    void onPartyIconLongTapped(int slot) override;

    BattleWidgetsScene() = default;

private:
    void buildInfoBar();
    void addControls();
    void hit(int enemy, int damage);
    void kill(int enemy);
    void dropReward(int enemy, engine::Vec2 from);
    int targetFor() const;
    // The first slot whose creature has that element.
    int slotOfElement(int element) const;
    bool allDead() const;
    engine::Vec2 pictureCentre(int enemy) const;
    void countSkillTurn(int slot);
    void setStatus(const std::string& text);

    int mWave = 0;
    int mLocked = -1;
    int mCoins = 0;
    int mTalismans = 0;
    int mPartyHP = kMaxHP;
    int mStep = -1;
    bool mWaveQueued = false;
    std::array<int, kEnemyCount> mEnemyHP{};
    std::array<int, 6> mTurnsLeft{};
    std::deque<Fenwaro::Data::EnemyZelvakInfo> mRecords;
    engine::RefPtr<Fenwaro::Scenes::Quest::EnemyLayer> mEnemies;
    engine::RefPtr<Fenwaro::Scenes::Quest::Target> mTarget;
    engine::RefPtr<Fenwaro::Scenes::Quest::PartyLayer> mParty;
    engine::RefPtr<Fenwaro::Scenes::Quest::PlayerHPGauge> mHP;
    engine::RefPtr<Fenwaro::Scenes::Quest::QuestNumericLabel> mCoinLabel;
    engine::RefPtr<Fenwaro::Scenes::Quest::QuestNumericLabel> mTalismanLabel;
    engine::RefPtr<engine::Node> mCoinIcon;
    engine::RefPtr<engine::Node> mTalismanIcon;
    engine::RefPtr<engine::Label> mStatus;
};

}  // namespace demos
