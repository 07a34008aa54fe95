#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Tutorial {

// The guide drawn over a tutorial screen: a shadow that darkens it, spotlights that bring back what the
// player must touch, a message box, a bouncing arrow and a finger tracing a swipe. The screen creates
// it at its full size, centred, on top; the tutorial scripts drive it. It draws only and takes no
// touches. Points and rectangles are world coordinates. A duration of 0 acts at once, without an action.
class SupportLayer : public engine::Layer {
public:
    static constexpr int kRepeatingActionTag = 1;
    // The fade-out and the delayed hide after it; a later show stops it, so it cannot hide the new show.
    static constexpr int kHideActionTag = 2;

    static SupportLayer* create();
    bool init() override;

    void enableShadow(float t);
    void disableShadow(float t);
    void setSpotlight(const engine::Vec2& point, float radius);
    void setSpotlight(const engine::Rect& rect);
    void clearSpotlight();
    void setMessageBox(const engine::Vec2& point, const std::string& text);
    void showMessageBox(float t);
    void hideMessageBox(float t);
    void startArrow(const engine::Vec2& point, float t);
    void finishArrow(float t);
    void startFinger(const std::vector<engine::Vec2>& points, float t);
    void finishFinger(float t);
    void resetAll(float t);

    engine::LayerColor* getShadow() const { return mShadow.get(); }
    engine::DrawNode* getSpotlight() const { return mSpotlight.get(); }
    engine::Scale9Sprite* getMessageBox() const { return mMessageBox.get(); }
    engine::Label* getMessageLabel() const { return mMessageLabel.get(); }
    engine::Sprite* getArrow() const { return mArrow.get(); }
    engine::Sprite* getFinger() const { return mFinger.get(); }

    SupportLayer() = default;

protected:
    bool initShadowAndSpotlight();
    bool initMessageBox();
    bool initIndicateView();
    void setupGlobalZOrder();

private:
    engine::RefPtr<engine::LayerColor> mShadow;
    engine::RefPtr<engine::DrawNode> mSpotlight;
    engine::RefPtr<engine::Label> mMessageLabel;
    engine::RefPtr<engine::Scale9Sprite> mMessageBox;
    engine::RefPtr<engine::Sprite> mArrow;
    engine::RefPtr<engine::Sprite> mFinger;
};

}  // namespace Fenwaro::Scenes::Tutorial
