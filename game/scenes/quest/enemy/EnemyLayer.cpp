/*
 * Keeps the battle's enemies in a vector whose positions match the records it was given, and lays
 * the built ones out in a row. resetEnemies fills the slots, prepares each enemy for its entrance
 * and aligns the row; showEnemies then plays the entrance. Each enemy reports touches back to this
 * layer, which turns the pointer into a slot index for its listener.
 */
#include "game/scenes/quest/enemy/EnemyLayer.h"

#include <string>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayerListener.h"

namespace Fenwaro::Scenes::Quest {

EnemyLayer::~EnemyLayer() = default;

EnemyLayer* EnemyLayer::create(const engine::Size& size) {
    return createWithEnemies(size, {});
}

EnemyLayer* EnemyLayer::createWithEnemies(const engine::Size& size,
                                          const std::vector<const Data::EnemyZelvakInfo*>& enemies) {
    return engine::createWithInit<EnemyLayer>(
        [&](EnemyLayer& layer) { return layer.initWithEnemies(size, enemies); });
}

bool EnemyLayer::initWithEnemies(const engine::Size& size,
                                 const std::vector<const Data::EnemyZelvakInfo*>& enemies) {
    if (!engine::Layer::init()) return false;
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    if (!enemies.empty()) resetEnemies(enemies);
    return true;
}

bool EnemyLayer::resetEnemies(const std::vector<const Data::EnemyZelvakInfo*>& enemies) {
    // Old enemies leave the node tree first, while mEnemies still holds references to them;
    // clearing the vector then drops those references.
    for (const engine::RefPtr<Enemy>& enemy : mEnemies)
        if (enemy) enemy->removeFromParent();
    mEnemies.clear();
    for (const Data::EnemyZelvakInfo* info : enemies) {
        const int index = static_cast<int>(mEnemies.size());
        Enemy* enemy = Enemy::createWithEnemyZelvakInfo(info);
        if (!enemy) {
            engine::log(engine::LogLevel::Warning,
                        "enemy " + std::to_string(index) + " could not be built; its slot stays empty");
            // The empty reference keeps later indices in step with the records. If the second of
            // three enemies fails, the others stay at 0 and 2 with tags 100 and 102.
            mEnemies.emplace_back();
            continue;
        }
        enemy->setTag(kEnemyTagBase + index);
        enemy->prepareShowAnimation();
        enemy->setTapListener(this);
        mEnemies.emplace_back(enemy);
        addChild(enemy);
    }
    alignEnemies();
    return true;
}

void EnemyLayer::alignEnemies() {
    // Empty slots take no width; the built enemies share the free width equally around them.
    std::vector<Enemy*> row;
    float total = 0;
    for (const engine::RefPtr<Enemy>& enemy : mEnemies) {
        if (!enemy) continue;
        row.push_back(enemy.get());
        total += enemy->getSide();
    }
    // There is one gap more than there are enemies, for both ends of the row, which also keeps the
    // divisor above zero when no enemy was built. In a 640 wide row, sides 230 and 140 leave 270,
    // so the gap is 90 and the centres fall at 205 and 480. Sides that add up to more than the row
    // give a negative gap, and the enemies overlap.
    const float gap = (getContentSize().width - total) / static_cast<float>(row.size() + 1);
    float left = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const float side = row[i]->getSide();
        row[i]->setPosition(
            {left + side / 2 + gap * static_cast<float>(i + 1), row[i]->getContentSize().height / 2});
        left += side;
    }
}

void EnemyLayer::showEnemies(float seconds) {
    for (const engine::RefPtr<Enemy>& enemy : mEnemies)
        if (enemy) enemy->showWithAnimation(seconds);
}

Enemy* EnemyLayer::getEnemy(int index) const {
    if (index < 0 || index >= getEnemyCount()) return nullptr;
    return mEnemies[static_cast<std::size_t>(index)].get();
}

void EnemyLayer::startAttackAnimation(int index, float seconds, std::function<void(float)> onHit) {
    if (Enemy* enemy = getEnemy(index)) {
        enemy->startAttackAnimation(seconds, std::move(onHit));
        return;
    }
    // With no enemy to play the motion, the layer runs the timer itself, so a caller waiting for
    // the hit still goes on. For 1 second, onHit runs after 0.6 and receives 0.4.
    if (!onHit) return;
    const float rest = seconds * 0.4f;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds * 0.6f),
         engine::CallFunc::create([onHit = std::move(onHit), rest] { onHit(rest); })}));
}

void EnemyLayer::onEnemyTapped(Enemy* enemy) {
    if (!enemy || !mListener) return;
    // The search gives the slot index, counting empty slots. An enemy that is no longer in the row
    // is not reported.
    for (std::size_t i = 0; i < mEnemies.size(); ++i) {
        if (mEnemies[i].get() == enemy) {
            mListener->onEnemyTapped(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace Fenwaro::Scenes::Quest
