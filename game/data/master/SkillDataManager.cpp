/*
 * Keeps two lists of skill records filled from data files and answers lookups by id. A load runs
 * through loadList, which turns the file's rows into records and files them under their own ids.
 * Lookups go the other way: find the stored record, then return a copy made by its shapedByType,
 * so callers never hold a pointer into the lists.
 */
#include "game/data/master/SkillDataManager.h"

#include <memory>

#include "engine/base/ProcessState.h"
#include "game/data/master/MasterDataFile.h"
#include "game/data/resources/DLResourcesPath.h"

namespace Fenwaro::Data::Local {

namespace {

void reset() {
    SkillDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"SkillDataManager", &reset};

// Refills `list` from the rows of `path`; a file that cannot be read leaves the list as it was.
template <class Record>
bool loadList(const std::string& path, RecordList<Record>& list) {
    MasterDataFile file;
    if (!file.read(path)) return false;
    // Cleared after the read has succeeded, so a failed read keeps the old records, while a
    // readable file without rows empties the list.
    list.clear();
    list.reserve(file.size());
    file.forEachRow([&list](const MasterRow& row) {
        Record record = Record::fromMasterRow(row);
        const int id = record.mId;
        list.append(id, std::make_unique<Record>(std::move(record)));
    });
    return true;
}

}  // namespace

SkillDataManager* SkillDataManager::getInstance() {
    static SkillDataManager instance;
    return &instance;
}

void SkillDataManager::clear() {
    mSkills.clear();
    mBossSkills.clear();
}

bool SkillDataManager::loadLocalData() {
    // When the second read fails the result is false, although the active skills have been
    // replaced by then.
    return loadSkillList(DLResourcesPath::getSkillDataFilePath()) &&
           loadBossSkillList(DLResourcesPath::getBossSkillDataFilePath());
}

bool SkillDataManager::loadSkillList(const std::string& path) {
    return loadList(path, mSkills);
}

bool SkillDataManager::loadBossSkillList(const std::string& path) {
    return loadList(path, mBossSkills);
}

SkillInfo SkillDataManager::getSkillInfo(int id) const {
    // A skill row without an id is filed under 0, which find would return; the id >= 1 test keeps
    // such rows out of reach.
    const SkillInfo* skill = id >= 1 ? mSkills.find(id) : nullptr;
    return skill ? skill->shapedByType() : SkillInfo{};
}

BossSkillInfo SkillDataManager::createBossSkillInfo(int id) const {
    const BossSkillInfo* skill = id >= 1 ? mBossSkills.find(id) : nullptr;
    return skill ? skill->shapedByType() : BossSkillInfo{};
}

std::string SkillDataManager::getBossSkillDescription(int bossSkillId) const {
    const BossSkillInfo* skill = bossSkillId >= 1 ? mBossSkills.find(bossSkillId) : nullptr;
    // Taken from the stored record without shaping, so the skill type has no influence on the
    // text.
    return skill ? skill->mDescription : std::string();
}

}  // namespace Fenwaro::Data::Local
