#pragma once

#include <cstddef>
#include <string>

#include "game/data/master/RecordList.h"
#include "game/data/master/ZelvakBaseInfo.h"
#include "game/data/master/ZelvakEvolutionRequirementInfo.h"

namespace Fenwaro::Data::Local {

// The creature species and their evolution requirements, loaded once per run from the downloaded
// creature file by data sync. A process-lifetime singleton; main thread only.
class ZelvakDataManager {
public:
    static ZelvakDataManager* getInstance();

    // Loads "res/dat/zelvak_list.dat". Refused (false, nothing read) while either list holds records,
    // so the creatures are read once per run; false as well when the file cannot be read.
    bool loadLocalData();
    bool loadZelvakList(const std::string& path);

    // The species with that id, or null.
    const ZelvakBaseInfo* getZelvakBaseInfo(int id) const;
    // The requirement of the species `baseId` evolves from, or null when it does not evolve.
    const ZelvakEvolutionRequirementInfo* getZelvakEvolutionRequirementInfo(int baseId) const;

    // Every species in file order (the encyclopedia walks it).
    const RecordList<ZelvakBaseInfo>& getZelvakBaseInfoList() const { return mZelvaks; }
    const RecordList<ZelvakEvolutionRequirementInfo>& getEvolutionRequirementList() const {
        return mRequirements;
    }
    std::size_t getZelvakCount() const { return mZelvaks.size(); }

    // Back to empty (process-state reset).
    void clear();

private:
    ZelvakDataManager() = default;

    RecordList<ZelvakBaseInfo> mZelvaks;
    RecordList<ZelvakEvolutionRequirementInfo> mRequirements;  // filed by base species id
};

}  // namespace Fenwaro::Data::Local
