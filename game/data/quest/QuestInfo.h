#pragma once

#include <memory>
#include <vector>

#include "game/data/quest/EnemyZelvakInfo.h"

namespace Fenwaro::Data {

// The battle waves of a quest as the quest-start answer lists them, each wave its enemies in server
// order. Owned by QuestDataManager.
class QuestInfo {
public:
    using Wave = std::vector<std::unique_ptr<EnemyZelvakInfo>>;

    virtual ~QuestInfo() = default;

    const std::vector<Wave>& getBattles() const { return mBattles; }
    std::vector<Wave>& getBattles() { return mBattles; }

private:
    std::vector<Wave> mBattles;
};

}  // namespace Fenwaro::Data
