#pragma once

namespace Fenwaro::Scenes::Quest {

// What the battle hears from the party panel: taps, long taps and the start and end of a touch on a
// slot, by slot index (0 leader, 1-4 members, 5 helper). Not owned by the panel.
class PartyLayerListener {
public:
    virtual void onPartyIconTapped(int slot) = 0;
    virtual void onPartyIconLongTapped(int slot) = 0;
    virtual void onPartyIconTouchBegan(int) {}
    virtual void onPartyIconTouchEnded(int) {}

protected:
    ~PartyLayerListener() = default;
};

}  // namespace Fenwaro::Scenes::Quest
