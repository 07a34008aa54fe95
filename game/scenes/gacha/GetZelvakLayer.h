#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Gacha {

// Told when the player has seen the reveal card out.
class GetZelvakLayerListener {
public:
    virtual ~GetZelvakLayerListener() = default;
    virtual void onGetZelvakAnimationFinished() = 0;
};

// The large reveal card of one creature, drawn in the gacha or made by evolution: the picture drops
// in, the banner of its rarity bounces into place, sparkles follow. With the status flag it then opens
// the creature's status screen, and a tap, the back key or the return from the status screen tells the
// listener it is done (once). A 720 x 1280 layer to be placed at the centre of the visible area.
class GetZelvakLayer : public engine::Layer {
public:
    static constexpr int kZelvakBaseTag = 1;
    static constexpr int kZelvakSpriteTag = 1;
    static constexpr int kBannerRareTag = 2;
    static constexpr int kBannerSuperTag = 11;
    static constexpr int kBannerTopTag = 21;
    static constexpr float kShowSeconds = 0.4f;
    static constexpr float kRareStringDelay = 0.4f;
    static constexpr float kShineDelay = 0.8f;
    static constexpr float kTapDelay = 1.6f;
    static constexpr float kStatusFadeSeconds = 0.4f;
    static constexpr float kReturnDelay = 0.1f;

    // Never null for want of data: an owned id or a picture that is missing leaves the card without the
    // picture and the banner, and it still ends.
    static GetZelvakLayer* create(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener);
    bool initWithUserZelvakId(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener);

    void onEnterTransitionDidFinish() override;

    engine::Node* getLayoutNode() const { return mLayoutNode.get(); }
    // The creature's picture, or null when it could not be made.
    engine::Node* getZelvakSprite() const;
    bool isTapAllowed() const { return mTapAllowed; }
    // The banner tag shown for a rarity, or -1 for none.
    static int bannerTagForRarity(int rarity);

    GetZelvakLayer() = default;

protected:
    ~GetZelvakLayer() override;

private:
    static engine::Node* createLayoutNode();
    void runActionShowZelvak();
    void runActionShowRareString();
    void allowTaps();
    void finish();

    engine::RefPtr<engine::Node> mLayoutNode;
    int mUserZelvakId = -1;
    int mRarity = 0;
    bool mShowStatus = false;
    bool mTapAllowed = false;
    bool mAwaitingStatus = false;
    bool mFinished = false;
    GetZelvakLayerListener* mListener = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;
};

}  // namespace Fenwaro::Scenes::Gacha
