#pragma once

#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes {
class UserZelvakIcon;
class ZelvakIcon;
class ZelvakIconTapListener;
}  // namespace Fenwaro::Scenes

namespace Fenwaro::Scenes::Menu {

// One page of the party confirmation: a party's boss and four members, the helper's leader beside them,
// and the boss skills of the party and of the helper.
class QuestParty : public engine::Layer {
public:
    static constexpr int kMembersTag = 1;
    static constexpr int kFirstMemberSlotTag = 20;
    static constexpr int kBossBaseTag = 2;
    static constexpr int kHelperBaseTag = 3;
    static constexpr int kBossSkillNameTag = 30;
    static constexpr int kBossSkillTextTag = 31;
    static constexpr int kHelperSkillNameTag = 32;
    static constexpr int kHelperSkillTextTag = 33;

    // An unknown party shows empty slots; an unknown helper leader (-1 or out of the master list) an
    // empty helper base and skill block.
    static QuestParty* create(int partyId, int helperLeaderId, ZelvakIconTapListener* listener);
    bool initWithParty(int partyId, int helperLeaderId, ZelvakIconTapListener* listener);

    int getPartyId() const { return mPartyId; }
    engine::Node* getLayoutNode() const { return mLayout; }
    // The helper leader's icon, or null.
    ZelvakIcon* getFriendZelvakIcon() const;
    UserZelvakIcon* getBossIcon() const;
    // The icon in member slot 0-3 (the blank icon for an empty slot), or null.
    UserZelvakIcon* getMemberIcon(int slot) const;

    QuestParty() = default;

private:
    engine::Node* mLayout = nullptr;
    int mPartyId = -1;
};

}  // namespace Fenwaro::Scenes::Menu
