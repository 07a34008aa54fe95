#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/data/constants/DungeonConstants.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// A dungeon with its stages, when it can be played and its bonus. Normal and weekday dungeons come from
// the dungeon master file and have their bonus on one weekday; special (event) dungeons come from the
// server's user status and have theirs between two times. Times are seconds since the epoch.
class DungeonInfo {
public:
    using Stages = std::vector<std::unique_ptr<StageInfo>>;

    DungeonInfo() = default;
    DungeonInfo(const DungeonInfo&) = delete;
    DungeonInfo& operator=(const DungeonInfo&) = delete;
    virtual ~DungeonInfo() = default;

    // Sets the fields of one row of the dungeon file; its stages are updated in place by id, so reading
    // the file again duplicates nothing.
    void setWithMasterRow(const MasterRow& row);
    // A special dungeon from one map of the server's `special_dungeons`/`dungeons`; null when its `id`
    // is missing or -1. Stages without an id are left out.
    static std::unique_ptr<DungeonInfo> createWithSpecialDungeonData(const engine::ValueMap& map);

    // The stage with that id, or null.
    const StageInfo* getStageInfo(int stageId) const;
    // Whether the bonus runs at `now`: on the bonus weekday (`localWeekday`, 0 Sunday) for normal and
    // weekday dungeons, strictly between the bonus start and end for special ones.
    bool isInBonusTerm(std::int64_t now, int localWeekday) const;

    int getId() const { return mId; }
    const std::string& getName() const { return mName; }
    int getBackgroundImageId() const { return mBackgroundImageId; }
    int getCategory() const { return mCategory; }
    int getBonusType() const { return mBonusType; }
    const Stages& getStages() const { return mStages; }
    int getBonusWeekDay() const { return mBonusWeekDay; }
    int getPlayableWeekDay() const { return mPlayableWeekDay; }
    std::int64_t getPlayableStartTime() const { return mPlayableStartTime; }
    std::int64_t getPlayableEndTime() const { return mPlayableEndTime; }
    std::int64_t getBonusStartTime() const { return mBonusStartTime; }
    std::int64_t getBonusEndTime() const { return mBonusEndTime; }

private:
    int mId = -1;
    std::string mName;
    int mBackgroundImageId = -1;
    int mCategory = Constants::Dungeon::Normal;
    int mBonusType = Constants::Dungeon::NoBonus;
    Stages mStages;
    int mBonusWeekDay = Constants::Dungeon::NoWeekday;
    int mPlayableWeekDay = Constants::Dungeon::NoWeekday;
    std::int64_t mPlayableStartTime = -1;
    std::int64_t mPlayableEndTime = -1;
    std::int64_t mBonusStartTime = -1;
    std::int64_t mBonusEndTime = -1;
};

}  // namespace Fenwaro::Data
