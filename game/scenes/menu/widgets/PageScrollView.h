#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
class Layer;
}

namespace Fenwaro::Scenes::Menu {

class PageScrollViewListener;

// A horizontal strip of full-width pages that the player swipes one page at a time. It replaces the
// scroll view's touch handling: touches outside the owner's y band go to the nodes behind, a quick
// short swipe turns one page, and a release always settles on a page over 0.2 s.
class PageScrollView : public engine::ScrollView {
public:
    static constexpr float kPageWidth = 720;
    static constexpr float kSettleDuration = 0.2f;
    static constexpr float kQuickFlickTime = 0.2f;
    static constexpr float kFlickDistance = 20;
    static constexpr float kDragDistance = 20;
    static constexpr float kJustDistance = 10;

    // Page i sits at (720 x i, 0) of the container. The listener is not owned.
    static PageScrollView* create(const std::vector<engine::Layer*>& pages, PageScrollViewListener* listener);
    bool initWithPages(const std::vector<engine::Layer*>& pages, PageScrollViewListener* listener);

    // Jumps to the page (clamped) at once.
    void changePage(int index);
    // Slides to the page (clamped) and tells the listener when there.
    void runActionChangeIndex(int index);
    // The page nearest the offset; the lower one on a tie.
    int getCurrentPageIndex() const;
    // The container rests (within 10 points) on the current page.
    bool isJust() const;
    engine::Vec2 getValidContainerOffset(const engine::Vec2& offset) const;

    int getPageCount() const { return mPageCount; }
    bool isDragged() const { return mDragged; }
    // Touches whose y lies outside [lower, upper] are refused.
    void setTouchBounds(float lower, float upper) {
        mLowerTouchBound = lower;
        mUpperTouchBound = upper;
    }
    float getLowerTouchBound() const { return mLowerTouchBound; }
    float getUpperTouchBound() const { return mUpperTouchBound; }
    void setListener(PageScrollViewListener* listener) { mListener = listener; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    PageScrollView() = default;

private:
    void notifyListener();
    void settle(const engine::Vec2& location);
    int clampIndex(int index) const;

    bool mQuickFlick = false;
    bool mDragged = false;
    float mUpperTouchBound = 0;
    float mLowerTouchBound = 0;
    int mPageCount = 0;
    engine::Vec2 mTouchStart;
    PageScrollViewListener* mListener = nullptr;
    int mTouchId = -1;
};

}  // namespace Fenwaro::Scenes::Menu
