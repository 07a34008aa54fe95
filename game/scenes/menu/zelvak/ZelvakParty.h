#pragma once

#include "engine/scene/Layer.h"
#include "game/scenes/common/ZelvakIconTapListener.h"

namespace Fenwaro::Data {
class UserPartyInfo;
}

namespace Fenwaro::Scenes::Menu {

class ZelvakPartyListener;
class ZelvakStatus;

// One page of the party editor: the party's number, its boss slot and four member slots; taps on the
// slots go to the listener.
class ZelvakParty : public engine::Layer, public ZelvakIconTapListener {
public:
    enum Tag : int { BackgroundTag = 0, BossTag = 1, FirstMemberTag = 2 };

    static ZelvakParty* create(const Data::UserPartyInfo* party, ZelvakPartyListener* listener);
    bool initWithParty(const Data::UserPartyInfo* party, ZelvakPartyListener* listener);

    // Shows the copy's boss and members again.
    void changePartyInfo(const Data::UserPartyInfo* party);

    // The boss slot (-1) or member slot 0-3.
    ZelvakStatus* getStatus(int memberIndex) const;

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon* icon) override;

    ZelvakParty() = default;

private:
    void onSlotTouched(ZelvakIcon* icon, bool longTap);

    ZelvakPartyListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
