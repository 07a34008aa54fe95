#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/menu/zelvak/ZelvakIconListViewListener.h"

namespace Fenwaro::Data {
class UserPartyInfo;
}

namespace Keltra {
class ScrollBar;
}

namespace Fenwaro::Scenes::Menu {

class ZelvakEditSelectListener;
class ZelvakIconListView;

// The party editor's overlay: every owned creature to put into one slot of one party's working copy,
// with a remove icon for a member slot that holds a creature. It swallows every touch below it.
class ZelvakEditSelectLayer : public engine::Layer, public ZelvakIconListViewListener {
public:
    static constexpr int kGridTag = 0;
    static constexpr int kScrollBarTag = 1;
    static constexpr float kBottomMargin = 20;

    // `party` is the working copy to edit, not owned; `currentId` the creature now in the slot or -1.
    static ZelvakEditSelectLayer* create(ZelvakEditSelectListener* listener, Data::UserPartyInfo* party,
                                         int currentId, int pageIndex, bool boss, int memberIndex);
    bool initWithSlot(ZelvakEditSelectListener* listener, Data::UserPartyInfo* party, int currentId,
                      int pageIndex, bool boss, int memberIndex);

    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override;
    void onZelvakIconRemoveTapped(ZelvakIcon* icon) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    ZelvakIconListView* getIconListView() const { return mGrid.get(); }

    ZelvakEditSelectLayer() = default;

private:
    void finish();

    ZelvakEditSelectListener* mListener = nullptr;
    Data::UserPartyInfo* mParty = nullptr;
    int mCurrentId = -1;
    int mPageIndex = -1;
    bool mBoss = false;
    int mMemberIndex = -1;
    // The slot is written once; later taps while the overlay slides out change nothing.
    bool mFinished = false;
    engine::RefPtr<ZelvakIconListView> mGrid;
    engine::RefPtr<Keltra::ScrollBar> mScrollBar;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mSwallow;
};

}  // namespace Fenwaro::Scenes::Menu
