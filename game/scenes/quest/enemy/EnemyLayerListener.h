#pragma once

namespace Fenwaro::Scenes::Quest {

// Told which enemy the player tapped, by its battle index (the battle controller).
class EnemyLayerListener {
public:
    virtual void onEnemyTapped(int enemyIndex) = 0;

protected:
    ~EnemyLayerListener() = default;
};

}  // namespace Fenwaro::Scenes::Quest
