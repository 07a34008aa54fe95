/*
 * Loads the two level tables and turns cumulative experience into levels, ratios and remaining
 * amounts. Player rows are looked up directly by id, whereas creature rows are searched by exp
 * type and level, since one table holds all exp types. Creature calculations first find the last
 * row the experience reaches, then compare it with the row one level higher. The tables must be
 * loaded before use; on empty ones the lookups give null and the calculations their fallback
 * values.
 */
#include "game/data/level/LevelDataManager.h"

#include "engine/base/ProcessState.h"
#include "game/data/master/MasterDataFile.h"
#include "game/data/master/ZelvakBaseInfo.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"

namespace Fenwaro::Data::Local {

namespace {

void reset() {
    LevelDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"LevelDataManager", &reset};

// Updates the rows of `list` in place by id, appending rows it does not hold yet.
template <class Record>
bool loadList(const std::string& path, RecordList<Record>& list) {
    MasterDataFile file;
    // Returning before `list` is touched keeps the rows of an earlier load when the file cannot be
    // read.
    if (!file.read(path)) return false;
    list.reserve(file.size());
    file.forEachRow(
        [&list](const MasterRow& row) { list.findOrAppend(row.getInt("id", -1)).setWithMasterRow(row); });
    return true;
}

// (x - from) / (to - from); a level that needs no experience (equal rows) counts as complete.
float ratioBetween(long long x, long long from, long long to) {
    // This also keeps the division below from dividing by zero.
    if (to <= from) return 1.0f;
    // The differences are taken as integers, so large totals lose no precision before the
    // division: 250 between 100 and 300 gives 150 / 200 = 0.75.
    return static_cast<float>(x - from) / static_cast<float>(to - from);
}

}  // namespace

LevelDataManager* LevelDataManager::getInstance() {
    static LevelDataManager instance;
    return &instance;
}

void LevelDataManager::clear() {
    mUserLevels.clear();
    mZelvakLevels.clear();
}

bool LevelDataManager::loadLocalData() {
    return loadUserLevelList(DLResourcesPath::getUserLevelDataFilePath()) &&
           loadZelvakLevelList(DLResourcesPath::getZelvakLevelDataFilePath());
}

bool LevelDataManager::loadUserLevelList(const std::string& path) {
    return loadList(path, mUserLevels);
}

bool LevelDataManager::loadZelvakLevelList(const std::string& path) {
    return loadList(path, mZelvakLevels);
}

const UserLevelInfo* LevelDataManager::getUserLevelInfo(int level) const {
    // Rows without an id are filed under -1, so levels below 1 are refused before the lookup.
    return level >= 1 ? mUserLevels.find(level) : nullptr;
}

const ZelvakLevelInfo* LevelDataManager::findRow(int expType, int level) const {
    for (const auto& row : mZelvakLevels.records())
        if (row->getExpType() == expType && row->getLevel() == level) return row.get();
    return nullptr;
}

const ZelvakLevelInfo* LevelDataManager::lastRowReached(int expType, long long exp) const {
    const ZelvakLevelInfo* found = nullptr;
    // The loop does not stop at the first match, so it relies on the rows of one exp type standing
    // in ascending experience. With levels 1, 2 and 3 at 0, 100 and 300, an `exp` of 250 ends on
    // level 2.
    for (const auto& row : mZelvakLevels.records())
        if (row->getExpType() == expType && row->getExp() <= exp) found = row.get();
    return found;
}

const ZelvakLevelInfo* LevelDataManager::getZelvakLevelInfo(int zelvakId, int level) const {
    // The species comes from ZelvakDataManager, so its data must be loaded too; an unknown id
    // arrives as null and gives null.
    return getZelvakLevelInfo(ZelvakDataManager::getInstance()->getZelvakBaseInfo(zelvakId), level);
}

const ZelvakLevelInfo* LevelDataManager::getZelvakLevelInfo(const ZelvakBaseInfo* zelvak, int level) const {
    return zelvak ? findRow(zelvak->getExpType(), level) : nullptr;
}

int LevelDataManager::getLevel(const ZelvakBaseInfo* zelvak, int exp) const {
    if (!zelvak) return 1;
    const ZelvakLevelInfo* row = lastRowReached(zelvak->getExpType(), exp);
    if (!row) return 1;
    // The table may go on past the species' max level, so the row's level is capped here.
    return row->getLevel() > zelvak->getMaxLv() ? zelvak->getMaxLv() : row->getLevel();
}

int LevelDataManager::getNextLevel(const ZelvakBaseInfo* zelvak, int level, int exp, int gainedExp) const {
    // `level` serves only for this check; the level reached is worked out from the experience
    // alone.
    if (!zelvak || level >= zelvak->getMaxLv()) return -1;
    // Added as long long, because the sum of two large ints could overflow.
    const ZelvakLevelInfo* row =
        lastRowReached(zelvak->getExpType(), static_cast<long long>(exp) + gainedExp);
    return row ? row->getLevel() : -1;
}

float LevelDataManager::getCurrentZelvakEXPRatio(const ZelvakBaseInfo* zelvak, int exp) const {
    if (!zelvak) return 0;
    const int level = getLevel(zelvak, exp);
    // At the max level the gauge is full, whether or not the table goes further.
    if (level >= zelvak->getMaxLv()) return 1.0f;
    const ZelvakLevelInfo* current = getZelvakLevelInfo(zelvak, level);
    const ZelvakLevelInfo* next = getZelvakLevelInfo(zelvak, level + 1);
    if (!current || !next) return 0;
    return ratioBetween(exp, current->getExp(), next->getExp());
}

int LevelDataManager::getCurrentZelvakRemainEXP(const ZelvakBaseInfo* zelvak, int exp) const {
    if (!zelvak) return 0;
    const int level = getLevel(zelvak, exp);
    const ZelvakLevelInfo* current = getZelvakLevelInfo(zelvak, level);
    const ZelvakLevelInfo* next = getZelvakLevelInfo(zelvak, level + 1);
    // At the max level the result is 0 even when the table has a further row.
    if (!current || !next || level >= zelvak->getMaxLv()) return 0;
    return next->getExp() - exp;
}

int LevelDataManager::getRequiredEXPToNextLevel(const ZelvakBaseInfo* zelvak, int level, int exp,
                                                bool fromLevelStart) const {
    if (!zelvak || level >= zelvak->getMaxLv()) return -1;
    const ZelvakLevelInfo* current = getZelvakLevelInfo(zelvak, level);
    const ZelvakLevelInfo* next = getZelvakLevelInfo(zelvak, level + 1);
    if (!current || !next) return -1;
    // With rows at 100 and 300 and an `exp` of 250, this gives 200 from the level start and 50
    // from the creature's own experience. `level` is taken as passed, not derived from `exp`.
    return next->getExp() - (fromLevelStart ? current->getExp() : exp);
}

int LevelDataManager::getRequiredEXPToNextLevel(int playerLevel, int playerExp) const {
    // The row count stands for the top level, which holds as long as the ids run from 1 without
    // gaps: with 50 rows, level 50 has no next level.
    if (playerLevel >= static_cast<int>(mUserLevels.size())) return -1;
    const UserLevelInfo* next = getUserLevelInfo(playerLevel + 1);
    return next ? next->getExp() - playerExp : -1;
}

float LevelDataManager::getCurrentEXPRatio(int playerLevel, int playerExp) const {
    // A player at the top gets an empty gauge, unlike a creature at its max level, which gets a
    // full one.
    if (playerLevel >= static_cast<int>(mUserLevels.size())) return 0;
    const UserLevelInfo* current = getUserLevelInfo(playerLevel);
    const UserLevelInfo* next = getUserLevelInfo(playerLevel + 1);
    if (!current || !next) return 0;
    return ratioBetween(playerExp, current->getExp(), next->getExp());
}

}  // namespace Fenwaro::Data::Local
