// libFuzzer target: arbitrary bytes as a saved quest-start body (decoded, then applied to the quest
// store as a resume does) and as the decrypted text of the progress file. Any input must give a result
// or a clean false, never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/DataWriter.h"

// The master data and the file store are not part of what is fuzzed (and sit on the renderer, which
// this build leaves out): a few species and no files stand in for them.
namespace Fenwaro::Data::Local {
ZelvakDataManager* ZelvakDataManager::getInstance() {
    static ZelvakDataManager instance;
    return &instance;
}
const ZelvakBaseInfo* ZelvakDataManager::getZelvakBaseInfo(int id) const {
    static const ZelvakBaseInfo* species = [] {
        static ZelvakBaseInfo list[3];
        for (int i = 0; i < 3; ++i) {
            list[i].setId(i + 1);
            list[i].setElements({i, 6});
        }
        return list;
    }();
    return id >= 1 && id <= 3 ? &species[id - 1] : nullptr;
}
}  // namespace Fenwaro::Data::Local

namespace Fenwaro::Data {
const StageInfo* DungeonInfo::getStageInfo(int) const {
    return nullptr;
}
}  // namespace Fenwaro::Data

namespace Fenwaro::Data::Helper {
const DungeonInfo* getDungeonInfo(int) {
    return nullptr;
}
}  // namespace Fenwaro::Data::Helper

namespace Fenwaro::Data::InterruptionFile {
bool exists(const std::string&) {
    return false;
}
bool remove(const std::string&) {
    return true;
}
bool saveBody(const std::string&, const void*, std::size_t) {
    return false;
}
bool loadBody(const std::string&, engine::ValueMap& out) {
    out.clear();
    return false;
}
}  // namespace Fenwaro::Data::InterruptionFile

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);
    const char* bytes = reinterpret_cast<const char*>(data);

    engine::ValueMap body;
    if (Fenwaro::Data::InterruptionFile::decodeBody(bytes, size, body)) {
        Fenwaro::Data::Server::DataWriter::updateQuestData(body);
        auto& quest = *Fenwaro::Data::Server::QuestDataManager::getInstance();
        volatile std::size_t seen = quest.getEncountZelvakIDs().size();
        static_cast<void>(seen);
        quest.clean();
    }

    int flag = 0;
    static_cast<void>(Fenwaro::Data::Local::QuestProgressDataManager::parseProgressFlag(
        std::string_view(bytes, size), flag));
    return 0;
}
