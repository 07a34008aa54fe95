#pragma once

#include <utility>
#include <vector>

namespace Fenwaro::Data {

// What a species needs to evolve: the species it becomes, the money and the material species. One per
// species that evolves, built from its row of the creature file; its id is the base species' id.
class ZelvakEvolutionRequirementInfo {
public:
    virtual ~ZelvakEvolutionRequirementInfo() = default;

    int getId() const { return mId; }
    int getBaseZelvakId() const { return mBaseZelvakId; }
    int getEvolutionZelvakId() const { return mEvolutionZelvakId; }
    int getEvolutionCostMoney() const { return mEvolutionCostMoney; }
    // Material species ids in the file's order (slots 1 to 5 that are present and not -1).
    const std::vector<int>& getMaterialZelvakIds() const { return mMaterialZelvakIds; }

    // The id is the base species' id.
    void set(int baseZelvakId, int evolutionZelvakId, int evolutionCostMoney, std::vector<int> materials) {
        mId = mBaseZelvakId = baseZelvakId;
        mEvolutionZelvakId = evolutionZelvakId;
        mEvolutionCostMoney = evolutionCostMoney;
        mMaterialZelvakIds = std::move(materials);
    }

private:
    int mId = -1;
    int mBaseZelvakId = -1;
    int mEvolutionZelvakId = -1;
    int mEvolutionCostMoney = -1;
    std::vector<int> mMaterialZelvakIds;
};

}  // namespace Fenwaro::Data
