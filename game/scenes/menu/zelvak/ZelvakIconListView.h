#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/ScrollView.h"
#include "game/scenes/common/ZelvakIconTapListener.h"

namespace Fenwaro::Data {
class UserPartyInfo;
}

namespace Fenwaro::Scenes::Menu {

class ZelvakIconListViewListener;

// The creature pages' grid: icons five to a row in a view that scrolls vertically. A tap at the end of a
// drag is not a tap.
class ZelvakIconListView : public engine::ScrollView, public ZelvakIconTapListener {
public:
    enum ListType : int {
        MasterAll = 0,      // every delivered species, by discovery
        UserAll = 1,        // every owned creature
        UserEvolvable = 2,  // the owned creatures whose species can evolve
        UserBox = 3,        // every owned creature, then blanks up to the box's capacity
    };

    static constexpr int kColumns = 5;
    static constexpr float kPitch = 129.7f;
    static constexpr float kFirstX = 102;
    static constexpr float kTopInset = 155;
    static constexpr float kBaseHeight = 210;
    static constexpr int kUserTagOffset = 10000;
    static constexpr float kDefaultSwipeThreshold = 20;

    static ZelvakIconListView* create(ListType type, bool withRemoveIcon, float bottomMargin);
    bool initWithListType(ListType type, bool withRemoveIcon, float bottomMargin);

    // The content height of a grid of `places` icons.
    static float contentHeight(int places, float bottomMargin);
    // The centre of place `index` in content of height `height`.
    static engine::Vec2 placePosition(int index, float height);

    void setListener(ZelvakIconListViewListener* listener);
    void setSwipeThreshold(float points) { mSwipeThreshold = points; }
    void changeUseLabelInEachParty(const Data::UserPartyInfo* party);
    void changeUseLabelInAllParty();
    void showLevel();

    // The icon of that owned creature (lists of owned creatures only), or null.
    ZelvakIcon* getIcon(int userZelvakId) const;
    std::vector<engine::RefPtr<ZelvakIcon>> getAllIcons() const;
    ListType getListType() const { return mListType; }
    bool isDragging() const { return mDragged; }

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon* icon) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

private:
    void addIcon(ZelvakIcon* icon, int tag);

    ListType mListType = UserAll;
    bool mDragged = false;
    engine::Vec2 mTouchStart;
    ZelvakIconListViewListener* mListener = nullptr;
    float mSwipeThreshold = kDefaultSwipeThreshold;
    std::vector<ZelvakIcon*> mIcons;  // children of the container, in grid order
};

}  // namespace Fenwaro::Scenes::Menu
