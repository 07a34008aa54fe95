#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/quest/party/PartyLayerListener.h"
#include "game/scenes/quest/party/PartyZelvakIcon.h"

namespace Fenwaro::Scenes::Quest {

// The party panel of the battle, 720 x 150 and placed by its centre: six slots in a row (leader, four
// members, helper) that report touches on their creature icons to the listener by slot index.
class PartyLayer : public engine::Layer, public ZelvakIconTapListener {
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kHelperSlot = 5;
    using ZelvakIDs = std::array<int, kSlotCount>;

    static PartyLayer* createWithPartyZelvakIDs(const ZelvakIDs& ids);
    bool initWithPartyZelvakIDs(const ZelvakIDs& ids);

    // Rebuilds the six slots; false when one cannot be built, the slots before it staying.
    bool resetMembers(const ZelvakIDs& ids);

    // Not owned; the battle sets it.
    void setListener(PartyLayerListener* listener) { mListener = listener; }
    PartyLayerListener* getListener() const { return mListener; }

    // The slot whose creature icon `icon` is, or -1.
    int getIndexWithZelvak(const ZelvakIcon* icon) const;
    // The slot at `index`, or null (outside 0-5, or not built).
    PartyZelvakIcon* getIcon(int index) const;
    int getMemberId(int index) const { return index >= 0 && index < kSlotCount ? mMemberIds[index] : -1; }

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon* icon) override;
    void onIconTouchBegan(ZelvakIcon* icon) override;
    void onIconTouchEnded(ZelvakIcon* icon) override;

    PartyLayer() = default;

protected:
    ~PartyLayer() override;

private:
    void removeIcons();

    PartyLayerListener* mListener = nullptr;
    ZelvakIDs mMemberIds{-1, -1, -1, -1, -1, -1};
    std::array<engine::RefPtr<PartyZelvakIcon>, kSlotCount> mIcons;
};

}  // namespace Fenwaro::Scenes::Quest
