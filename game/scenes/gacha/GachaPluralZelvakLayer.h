#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes {
class OfudaToZelvakIconLayer;
}

namespace Fenwaro::Scenes::Gacha {

// Told when the grid of a multiple draw has turned every talisman into its creature.
class GachaPluralZelvakLayerListener {
public:
    virtual ~GachaPluralZelvakLayerListener() = default;
    virtual void onGachaPluralZelvakAnimationFinished() = 0;
};

// The grid of a multiple draw: talisman icons rise into rows of five, then turn one by one into the
// creatures they hold. A species new to the player stops the grid: the screen goes black, its reveal card
// shows and its status screen opens; the grid goes on when the player comes back from it. A 720 x 1280
// layer to be placed at the centre of the visible area.
class GachaPluralZelvakLayer : public engine::Layer {
public:
    static constexpr int kContentTag = 0;
    static constexpr int kBlackTag = 1;
    static constexpr int kCardTag = 2;
    static constexpr float kIconStagger = 0.03f;
    static constexpr float kRiseSeconds = 0.2f;
    static constexpr float kRiseFrom = 30;
    static constexpr float kChangeSeconds = 0.7f;
    static constexpr float kCoverSeconds = 0.5f;
    static constexpr float kStatusDelay = 1.6f;
    static constexpr float kStatusFadeSeconds = 0.2f;

    // Owned ids without an icon here are left out of the grid.
    static GachaPluralZelvakLayer* create(const std::vector<int>& results,
                                          const std::vector<int>& discoveries,
                                          GachaPluralZelvakLayerListener* listener);
    bool initWithResults(const std::vector<int>& results, const std::vector<int>& discoveries,
                         GachaPluralZelvakLayerListener* listener);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Where icon i of the grid sits.
    static engine::Vec2 iconPosition(int index);
    const std::vector<engine::RefPtr<OfudaToZelvakIconLayer>>& getIcons() const { return mIcons; }
    engine::Node* getContentLayer() const { return getChildByTag(kContentTag); }
    engine::Node* getBlackLayer() const { return getChildByTag(kBlackTag); }

    GachaPluralZelvakLayer() = default;

protected:
    ~GachaPluralZelvakLayer() override;

private:
    bool isNew(int userZelvakId) const;
    void runActionShowIcon();
    void runActionChangeIcon();
    void runActionShowBlackCover(int userZelvakId);
    void pushStatus(int userZelvakId);
    void resumeGrid();

    std::vector<int> mResults;
    std::vector<engine::RefPtr<OfudaToZelvakIconLayer>> mIcons;
    std::vector<int> mIconResults;
    std::vector<int> mDiscoveries;
    bool mIsChanged = false;
    bool mShown = false;
    bool mAwaitingStatus = false;
    GachaPluralZelvakLayerListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Gacha
