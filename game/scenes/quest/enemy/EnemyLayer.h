#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/enemy/EnemyTapListener.h"

namespace Fenwaro::Data {
class EnemyZelvakInfo;
}

namespace Fenwaro::Scenes::Quest {

class Enemy;
class EnemyLayerListener;

// The enemy row of a battle: one Enemy per record, laid out with equal gaps, turning a tap on an enemy
// into its battle index. An enemy that cannot be built leaves an empty slot, so indices stay those of
// the battle's statuses; every operation on an empty slot does nothing, and those with a callback still
// call it.
class EnemyLayer : public engine::Layer, public EnemyTapListener {
public:
    static constexpr int kEnemyTagBase = 100;

    static EnemyLayer* create(const engine::Size& size);
    static EnemyLayer* createWithEnemies(const engine::Size& size,
                                         const std::vector<const Data::EnemyZelvakInfo*>& enemies);
    bool initWithEnemies(const engine::Size& size, const std::vector<const Data::EnemyZelvakInfo*>& enemies);

    bool resetEnemies(const std::vector<const Data::EnemyZelvakInfo*>& enemies);
    void alignEnemies();
    void showEnemies(float seconds);
    // Null outside the row and for an empty slot.
    Enemy* getEnemy(int index) const;
    int getEnemyCount() const { return static_cast<int>(mEnemies.size()); }

    // The enemy's attack, whose `onHit` runs also for an empty slot, after the same 0.6 of the time.
    void startAttackAnimation(int index, float seconds, std::function<void(float)> onHit);

    void setListener(EnemyLayerListener* listener) { mListener = listener; }
    void onEnemyTapped(Enemy* enemy) override;

    EnemyLayer() = default;

protected:
    ~EnemyLayer() override;

private:
    EnemyLayerListener* mListener = nullptr;
    std::vector<engine::RefPtr<Enemy>> mEnemies;
};

}  // namespace Fenwaro::Scenes::Quest
