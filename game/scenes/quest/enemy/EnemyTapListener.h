#pragma once

namespace Fenwaro::Scenes::Quest {

class Enemy;

// Told when a touch begins inside an enemy's rectangle (the enemy layer).
class EnemyTapListener {
public:
    virtual void onEnemyTapped(Enemy* enemy) = 0;

protected:
    ~EnemyTapListener() = default;
};

}  // namespace Fenwaro::Scenes::Quest
