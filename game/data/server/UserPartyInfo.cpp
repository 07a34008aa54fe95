/*
 * Reads a party from a server map and gives range-checked access to its member slots. The boss is
 * stored apart from the members, so membership tests look at both.
 */
#include "game/data/server/UserPartyInfo.h"

#include <algorithm>

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

namespace {
// Slot i reads the key numbered i + 1: slot 0 comes from `member_zelvak_id_1`.
constexpr const char* kMemberKeys[UserPartyInfo::kMemberCount] = {"member_zelvak_id_1", "member_zelvak_id_2",
                                                                  "member_zelvak_id_3", "member_zelvak_id_4"};
}  // namespace

UserPartyInfo::UserPartyInfo(const engine::ValueMap& map)
    : mPartyId(ValueHelper::getInt(map, "party_id", -1)),
      mBossZelvakId(ValueHelper::getInt(map, "boss_zelvak_id", -1)) {
    for (int i = 0; i < kMemberCount; ++i)
        mMemberZelvakIds[i] = ValueHelper::getInt(map, kMemberKeys[i], -1);
}

// With boss 10 and members {11, 12, -1, -1}, 12 is found and 13 is not.
bool UserPartyInfo::isInParty(int userZelvakId) const {
    return mBossZelvakId == userZelvakId || std::find(mMemberZelvakIds.begin(), mMemberZelvakIds.end(),
                                                      userZelvakId) != mMemberZelvakIds.end();
}

int UserPartyInfo::getMemberZelvakId(int index) const {
    return index >= 0 && index < kMemberCount ? mMemberZelvakIds[index] : -1;
}

// An index outside 0-3 is ignored, and an id already in another slot is not moved.
void UserPartyInfo::setMemberZelvakId(int index, int userZelvakId) {
    if (index >= 0 && index < kMemberCount) mMemberZelvakIds[index] = userZelvakId;
}

}  // namespace Fenwaro::Data
