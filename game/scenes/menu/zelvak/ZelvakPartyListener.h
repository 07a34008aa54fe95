#pragma once

namespace Fenwaro::Scenes {
class UserZelvakIcon;
}

namespace Fenwaro::Scenes::Menu {

// What a party page tells its owner about taps on its slots; the member index is 0-3. Every operation
// does nothing unless overridden.
class ZelvakPartyListener {
public:
    virtual void onZelvakPartyBossTapped(UserZelvakIcon*) {}
    virtual void onZelvakPartyBossLongTapped(UserZelvakIcon*) {}
    virtual void onZelvakPartyMemberTapped(UserZelvakIcon*, int) {}
    virtual void onZelvakPartyMemberLongTapped(UserZelvakIcon*, int) {}
    virtual void onZelvakPartyMemberBlankTapped(UserZelvakIcon*, int) {}

protected:
    virtual ~ZelvakPartyListener() = default;
};

}  // namespace Fenwaro::Scenes::Menu
