// libFuzzer target: downloaded master-data files of any content through the master-data loaders. The
// first byte picks the file, the rest is its decrypted text. Any input must load or be refused cleanly,
// every lookup by id must give a record with that id or nothing, and the arithmetic over the records
// must stay defined.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/Files.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace {

namespace Local = Fenwaro::Data::Local;
namespace Paths = Fenwaro::DLResourcesPath;

// A writable directory of its own for the whole run.
const std::string& workDirectory() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string& dir = *new std::string([] {
        // mkdtemp writes the final name over the X's, so this has to be a modifiable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/fw-fuzz-master-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        std::string path = std::string(pattern) + "/";
        engine::Files::getInstance().setWritablePath(path);
        // Every damaged file is logged; the log is not what is fuzzed.
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        // The handler calls workDirectory() only at exit, when the static is set; calling it
        // directly here would re-enter its own initialisation.
        std::atexit([] { engine::Files::getInstance().removeDirectory(workDirectory()); });
        return path;
    }());
    return dir;
}

// Unlike assert, this still stops the run when NDEBUG is defined, and the fuzzer reports the abort
// as a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

// Each input writes one file, but the loaders read all six. Nothing here removes files between
// inputs, so the other five may be absent or come from earlier inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Has to run before anything is saved, since it sets the writable directory.
    workDirectory();
    const std::string paths[] = {Paths::getZelvakDataFilePath(),    Paths::getSkillDataFilePath(),
                                 Paths::getBossSkillDataFilePath(), Paths::getDungeonDataFilePath(),
                                 Paths::getUserLevelDataFilePath(), Paths::getZelvakLevelDataFilePath()};
    // A first byte of 8 picks index 2, the boss skill file. An input of one byte saves an empty
    // body.
    const std::string& path = paths[data[0] % 6];
    // Saved encrypted with the data files' key, so that decryption gives the loaders the fuzzed
    // bytes themselves.
    if (!Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(path, Paths::getDataFileBFKey(),
                                                                      data + 1, size - 1))
        return 0;

    auto* zelvaks = Local::ZelvakDataManager::getInstance();
    auto* skills = Local::SkillDataManager::getInstance();
    auto* dungeons = Local::DungeonDataManager::getInstance();
    auto* levels = Local::LevelDataManager::getInstance();
    // The load results below are ignored because refusing a file is a valid outcome; the checks
    // that follow must hold either way.
    zelvaks->clear();
    (void)zelvaks->loadLocalData();
    (void)skills->loadSkillList(Paths::getSkillDataFilePath());
    (void)skills->loadBossSkillList(Paths::getBossSkillDataFilePath());
    (void)dungeons->loadLocalData();
    (void)levels->loadUserLevelList(Paths::getUserLevelDataFilePath());
    (void)levels->loadZelvakLevelList(Paths::getZelvakLevelDataFilePath());

    const int zelvakCount = static_cast<int>(zelvaks->getZelvakCount());
    // Runs past both ends to try ids that should be missing: a count of 3 gives -1 to 4. Ids in a
    // file may have gaps, so a null record is simply skipped.
    for (int id = -1; id <= zelvakCount + 1; ++id) {
        const auto* z = zelvaks->getZelvakBaseInfo(id);
        if (!z) continue;
        check(z->getId() == id && z->getElements().size() == 2 && z->getRaces().size() == 2);
        (void)z->getCurStatus(z->getHpMin(), z->getHpMax(), z->getMaxLv());
        (void)z->getCurStatus(z->getAttackMin(), z->getAttackMax(), 0);
        if (const auto* r = zelvaks->getZelvakEvolutionRequirementInfo(id)) check(r->getBaseZelvakId() == id);
        (void)levels->getLevel(z, 1000);
        (void)levels->getCurrentZelvakEXPRatio(z, 1000);
        (void)levels->getCurrentZelvakRemainEXP(z, 1000);
        (void)levels->getNextLevel(z, 1, 0, 1000);
        (void)levels->getRequiredEXPToNextLevel(z, 1, 0, true);
    }
    // Both counts are added because each id is tried against the normal and the boss lookup.
    const int skillCount = static_cast<int>(skills->getSkillCount() + skills->getBossSkillCount());
    for (int id = -1; id <= skillCount + 1; ++id) {
        const auto s = skills->getSkillInfo(id);
        // These lookups return a record by value, so an mId of 0 stands for "not found".
        check(s.mId == id || s.mId == 0);
        // Parameters come from the file, so reading one as an integer must cope with whatever it
        // holds.
        for (std::size_t i = 0; i < s.mParameters.size(); ++i)
            (void)s.mParameters.getInt(i);
        const auto b = skills->createBossSkillInfo(id);
        check(b.mId == id || b.mId == 0);
        for (std::size_t i = 0; i < b.mParameters.size(); ++i)
            (void)b.mParameters.getInt(i);
    }
    for (const auto& d : dungeons->getDungeonInfoList().records()) {
        // A record that is in the list must also be found through the lookup by its id.
        check(Fenwaro::Data::Helper::getDungeonInfo(d->getId()) != nullptr);
        for (const auto& s : d->getStages())
            (void)Fenwaro::Data::Helper::getStaminaConsideredBonusType(d->getId(), s->getId());
    }
    const int playerLevels = static_cast<int>(levels->getUserLevelInfoList().size());
    // Starts at 0 and ends one past the row count, so 5 rows try levels 0 to 6. The arithmetic
    // below runs even for levels without a row.
    for (int level = 0; level <= playerLevels + 1; ++level) {
        if (const auto* row = levels->getUserLevelInfo(level)) check(row->getId() == level);
        (void)levels->getRequiredEXPToNextLevel(level, 100);
        (void)levels->getCurrentEXPRatio(level, 100);
    }
    return 0;
}
