#pragma once

#include "game/scenes/common/ZelvakIcon.h"

namespace Fenwaro::Data {
class UserPartyInfo;
class UserZelvakInfo;
}  // namespace Fenwaro::Data

namespace Fenwaro::Scenes {

// The icon of a creature the player owns, by owned-creature id, or the empty slot (-1). It can carry
// the in-use cover ("使用中", tag 0) for creatures in a party and a number badge (tag 1) for the order
// of choice; both only on creature icons. Party editing, the creature lists and the quest's party
// confirmation use it.
class UserZelvakIcon : public ZelvakIcon {
public:
    static constexpr int kUseLabelTag = 0;
    static constexpr int kBadgeTag = 1;
    static constexpr int kCoverZ = 100;

    // -1 gives the empty slot; an id the player does not own gives null.
    static UserZelvakIcon* createWithUserZelvakID(int userZelvakId);
    static UserZelvakIcon* createWithIconType(Type type);

    bool initWithUserZelvakId(int userZelvakId);

    // Shows another owned creature; false, and nothing changed, for an id not owned or on an icon that
    // is not a creature.
    bool updateIcon(int userZelvakId);
    // The changes the party slots make: a creature to another creature (type 0) or to the empty slot
    // (type 3), and the empty slot to a creature. Anything else is refused: false, icon and id as they
    // were.
    bool updateIconType(Type type, int userZelvakId);

    int getUserZelvakId() const { return mUserZelvakId; }
    // The owned creature shown, or null.
    const Data::UserZelvakInfo* getUserZelvakInfo() const;

    using ZelvakIcon::showLevel;
    // The owned creature's level, "最大" at its species' max level; nothing for the empty slot.
    void showLevel();

    void addUseLabel();
    void removeUseLabel();
    // The in-use cover on or off by whether `party` holds this creature.
    void changeUseLabelInEachParty(const Data::UserPartyInfo* party);
    // The in-use cover on or off by whether any of the player's parties holds this creature.
    void changeUseLabelInAllParty();
    bool isUseInAllParty() const;

    void addBadge(int number);
    void removeBadge();

    UserZelvakIcon() = default;

protected:
    ~UserZelvakIcon() override;

private:
    void setUseLabel(bool shown);

    int mUserZelvakId = -1;
};

}  // namespace Fenwaro::Scenes
