#pragma once

#include <array>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// One of the player's parties: a boss (leader) and four members, by owned-creature id; -1 is an empty
// slot. Held by UserDataManager; the quest data keeps the party of the running quest.
class UserPartyInfo {
public:
    static constexpr int kMemberCount = 4;
    using Members = std::array<int, kMemberCount>;

    UserPartyInfo() = default;
    // From one server map: `party_id`, `boss_zelvak_id`, `member_zelvak_id_1` to `_4` (-1 each when
    // missing).
    explicit UserPartyInfo(const engine::ValueMap& map);
    UserPartyInfo(int partyId, int bossZelvakId, const Members& members)
        : mPartyId(partyId), mBossZelvakId(bossZelvakId), mMemberZelvakIds(members) {}
    UserPartyInfo(const UserPartyInfo&) = default;
    UserPartyInfo& operator=(const UserPartyInfo&) = default;
    virtual ~UserPartyInfo() = default;

    // Whether the owned creature is this party's boss or one of its members.
    bool isInParty(int userZelvakId) const;

    // The owned-creature ids in slot order, the boss first; empty slots as stored.
    std::array<int, 1 + kMemberCount> getAllUserZelvakIDs() const {
        return {mBossZelvakId, mMemberZelvakIds[0], mMemberZelvakIds[1], mMemberZelvakIds[2],
                mMemberZelvakIds[3]};
    }
    int getPartyId() const { return mPartyId; }
    int getBossZelvakId() const { return mBossZelvakId; }
    // Always four entries.
    const Members& getMemberZelvakIds() const { return mMemberZelvakIds; }
    // The member in slot 0-3, or -1 outside them.
    int getMemberZelvakId(int index) const;

    void setPartyId(int v) { mPartyId = v; }
    void setBossZelvakId(int v) { mBossZelvakId = v; }
    void setMemberZelvakId(int index, int userZelvakId);

private:
    int mPartyId = -1;
    int mBossZelvakId = -1;
    Members mMemberZelvakIds{-1, -1, -1, -1};
};

}  // namespace Fenwaro::Data
