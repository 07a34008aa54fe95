/*
 * Loads creature records and, from the same rows, what their evolution takes. A row first fills
 * its creature record; the evolution target read into that record then decides whether a
 * requirement is filed under the same id. Loading works on empty lists, so clear() has to come
 * before a second load. Lookups return pointers to records the lists own, valid until clear().
 */
#include "game/data/master/ZelvakDataManager.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "game/data/master/MasterDataFile.h"
#include "game/data/resources/DLResourcesPath.h"

namespace Fenwaro::Data::Local {

namespace {

void reset() {
    ZelvakDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"ZelvakDataManager", &reset};

constexpr const char* kMaterialKeys[] = {"material_zelvak_id_1", "material_zelvak_id_2",
                                         "material_zelvak_id_3", "material_zelvak_id_4",
                                         "material_zelvak_id_5"};

}  // namespace

ZelvakDataManager* ZelvakDataManager::getInstance() {
    static ZelvakDataManager instance;
    return &instance;
}

void ZelvakDataManager::clear() {
    mZelvaks.clear();
    mRequirements.clear();
}

bool ZelvakDataManager::loadLocalData() {
    return loadZelvakList(DLResourcesPath::getZelvakDataFilePath());
}

bool ZelvakDataManager::loadZelvakList(const std::string& path) {
    // Either list holding records is enough to refuse. A failed read, or a file without rows,
    // leaves both empty, so a later call may try again.
    if (!mZelvaks.empty() || !mRequirements.empty()) {
        engine::log(engine::LogLevel::Warning,
                    "master data: the creatures are loaded already; " + path + " not read again");
        return false;
    }
    MasterDataFile file;
    if (!file.read(path)) return false;

    mZelvaks.reserve(file.size());
    file.forEachRow([this](const MasterRow& row) {
        // Read ahead of the other fields because the id decides which record the row fills.
        const int id = row.getInt("id", -1);
        // A row comes to the record already filed under its id (a repeated row), else to a new one;
        // rows without an id are kept but found by no id.
        ZelvakBaseInfo* info = id >= 1 ? mZelvaks.find(id) : nullptr;
        if (!info) info = &mZelvaks.append(id, std::make_unique<ZelvakBaseInfo>());
        // Overwrites all fields, so for a repeated id the last row wins while the record keeps the
        // position of the first.
        info->setWithMasterRow(row);

        const int evolvedId = info->getEvolutionZelvakId();
        // Leaves the lambda for this row; the walk goes on with the next one.
        if (evolvedId == -1) return;
        std::vector<int> materials;
        for (const char* key : kMaterialKeys) {
            const int material = row.getInt(key, -1);
            // Empty slots are skipped, not kept as gaps: 12, -1, 30 in the first three slots and
            // none after gives {12, 30}, so an index here is not a slot number.
            if (material != -1) materials.push_back(material);
        }
        // set replaces the whole requirement, so a repeated row does not add its materials to the
        // earlier ones.
        mRequirements.findOrAppend(id).set(id, evolvedId, row.getInt("evolution_cost_money", -1),
                                           std::move(materials));
    });
    return true;
}

const ZelvakBaseInfo* ZelvakDataManager::getZelvakBaseInfo(int id) const {
    // Rows without an id are filed under -1, and the map would find the first of them; the test
    // prevents that.
    return id >= 1 ? mZelvaks.find(id) : nullptr;
}

const ZelvakEvolutionRequirementInfo* ZelvakDataManager::getZelvakEvolutionRequirementInfo(int baseId) const {
    return mRequirements.find(baseId);
}

}  // namespace Fenwaro::Data::Local
