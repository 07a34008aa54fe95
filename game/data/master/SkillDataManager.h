#pragma once

#include <string>

#include "game/data/master/BossSkillInfo.h"
#include "game/data/master/RecordList.h"
#include "game/data/master/SkillInfo.h"

namespace Fenwaro::Data::Local {

// The active skills and the leader (boss) skills of the master data, refilled from the downloaded skill
// files at every successful load. Records are handed out as copies shaped by their skill type. A
// process-lifetime singleton; main thread only.
class SkillDataManager {
public:
    static SkillDataManager* getInstance();

    // Loads "res/dat/skill_list.dat" and, only when that was read, "res/dat/boss_skill_list.dat".
    // True when both were read; a file that cannot be read leaves its list as it was.
    bool loadLocalData();
    bool loadSkillList(const std::string& path);
    bool loadBossSkillList(const std::string& path);

    // A copy of the skill with that id carrying the parameters of its type; for an unknown id, or a
    // type without parameters, a default record (id 0, type 0).
    SkillInfo getSkillInfo(int id) const;
    BossSkillInfo createBossSkillInfo(int id) const;
    // The description of the boss skill with that id; "" for an unknown id.
    std::string getBossSkillDescription(int bossSkillId) const;

    std::size_t getSkillCount() const { return mSkills.size(); }
    std::size_t getBossSkillCount() const { return mBossSkills.size(); }

    // Back to empty (process-state reset).
    void clear();

private:
    SkillDataManager() = default;

    RecordList<SkillInfo> mSkills;
    RecordList<BossSkillInfo> mBossSkills;
};

}  // namespace Fenwaro::Data::Local
