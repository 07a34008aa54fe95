#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Gacha {

class GetZelvakLayerListener;

// The single-creature reveal card of the gacha and evolution scenes: the creature drops in large and
// settles, its rarity banner bounces in, sparkles follow; once taps are allowed a tap (or the back key)
// tells the listener. With the status flag the owned creature's status screen is pushed over the card,
// and the listener hears from the card 0.1 s after it is back in view. A screen-sized layer placed by
// its centre.
class GetZelvakLayer : public engine::Layer {
public:
    static constexpr float kShowSeconds = 0.4f;
    static constexpr float kSettleStepSeconds = 0.033f;
    static constexpr float kBannerDelay = 0.4f;
    static constexpr float kBannerSeconds = 0.4f;
    static constexpr float kShineDelay = 0.8f;
    static constexpr float kTapDelay = 1.6f;
    static constexpr float kStatusFadeSeconds = 0.4f;
    static constexpr float kBackInViewDelay = 0.1f;
    static constexpr int kLayoutNodeTag = 0;
    static constexpr int kWideShineTag = 100;

    // Null for an owned id the server-state mirror does not hold, or a creature without a picture.
    // The listener (may be null) is not owned and must outlive the card.
    static GetZelvakLayer* create(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener);
    bool initWithUserZelvak(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    int getUserZelvakId() const { return mUserZelvakId; }
    bool isTapAllowed() const { return mIsTapAllowed; }
    bool isStatusShown() const { return mIsStatusShown; }
    engine::Node* getLayoutNode() const { return mLayoutNode.get(); }
    engine::Sprite* getZelvakSprite() const { return mZelvakSprite.get(); }
    // The banner shown for the creature's rarity, or null below rarity 3.
    engine::Node* getRareBanner() const;

    GetZelvakLayer() = default;

protected:
    ~GetZelvakLayer() override;

private:
    void runActionShowZelvak();
    void runActionShowRareString();
    void addWideShine();
    void allowTaps();
    void notifyFinished();

    int mUserZelvakId = -1;
    int mRarity = 0;
    bool mShowStatus = false;
    bool mIsTapAllowed = false;
    bool mIsStarted = false;
    bool mIsStatusShown = false;
    GetZelvakLayerListener* mListener = nullptr;
    engine::RefPtr<engine::Node> mLayoutNode;
    engine::RefPtr<engine::Sprite> mZelvakSprite;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;
};

}  // namespace Fenwaro::Scenes::Gacha
