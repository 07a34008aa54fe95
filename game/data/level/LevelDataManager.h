#pragma once

#include <string>

#include "game/data/level/UserLevelInfo.h"
#include "game/data/level/ZelvakLevelInfo.h"
#include "game/data/master/RecordList.h"

namespace Fenwaro::Data {
class ZelvakBaseInfo;
}

namespace Fenwaro::Data::Local {

// The player level table and the creature level table (all exp types in one), with the level and
// experience arithmetic of the result and growth screens. Filled by data sync; a reload updates rows
// in place by id. A process-lifetime singleton; main thread only.
//
// Creature operations take the species record (its exp type and max level) and, for an owned creature,
// its level and cumulative experience; player operations take the player's level and experience.
class LevelDataManager {
public:
    static LevelDataManager* getInstance();

    // Loads "res/dat/player_level_list.dat" and, only when that was read, "res/dat/zelvak_level_list.dat".
    // True when both were read; a file that cannot be read changes nothing.
    bool loadLocalData();
    bool loadUserLevelList(const std::string& path);
    bool loadZelvakLevelList(const std::string& path);

    // The row of player level `level`, or null.
    const UserLevelInfo* getUserLevelInfo(int level) const;
    // The first row of the creature's exp type for `level`, or null (also for an unknown creature).
    const ZelvakLevelInfo* getZelvakLevelInfo(int zelvakId, int level) const;
    const ZelvakLevelInfo* getZelvakLevelInfo(const ZelvakBaseInfo* zelvak, int level) const;

    // The level a creature has at cumulative experience `exp`, at most its max level; 1 below the table.
    int getLevel(const ZelvakBaseInfo* zelvak, int exp) const;
    // The level an owned creature reaches with `gainedExp` more, not capped; -1 when it is already at
    // its max level or no row fits.
    int getNextLevel(const ZelvakBaseInfo* zelvak, int level, int exp, int gainedExp) const;
    // How far `exp` is into its level, 0 to 1; 1 at the max level, 0 when the rows are missing.
    float getCurrentZelvakEXPRatio(const ZelvakBaseInfo* zelvak, int exp) const;
    // The experience still missing to the next level; 0 at the max level or when the rows are missing.
    int getCurrentZelvakRemainEXP(const ZelvakBaseInfo* zelvak, int exp) const;
    // What an owned creature needs for its next level, counted from the start of its level or from its
    // own experience; -1 at the max level or when the rows are missing.
    int getRequiredEXPToNextLevel(const ZelvakBaseInfo* zelvak, int level, int exp,
                                  bool fromLevelStart) const;

    // What the player needs for the next level; -1 at the top of the table.
    int getRequiredEXPToNextLevel(int playerLevel, int playerExp) const;
    // How far the player is into the level, 0 to 1; 0 at the top of the table.
    float getCurrentEXPRatio(int playerLevel, int playerExp) const;

    const RecordList<UserLevelInfo>& getUserLevelInfoList() const { return mUserLevels; }
    const RecordList<ZelvakLevelInfo>& getZelvakLevelInfoList() const { return mZelvakLevels; }

    // Back to empty (process-state reset).
    void clear();

private:
    LevelDataManager() = default;
    const ZelvakLevelInfo* findRow(int expType, int level) const;
    // The last row of the exp type, in table order, whose experience is at most `exp`.
    const ZelvakLevelInfo* lastRowReached(int expType, long long exp) const;

    RecordList<UserLevelInfo> mUserLevels;
    RecordList<ZelvakLevelInfo> mZelvakLevels;
};

}  // namespace Fenwaro::Data::Local
