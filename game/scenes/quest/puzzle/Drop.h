#pragma once

#include <array>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Scenes::Quest {

// One bead of the battle board (PuzzleLayer): the element's picture with an optional heart badge, a
// stone look when petrified, the track beam toward the next bead of a swipe and a white flash for
// element changes. It also carries what the board keeps per bead: element, options, the cell it is
// falling to and the velocity of the follow-the-finger motion. The board creates, moves and removes
// beads; a bead only animates itself.
class Drop : public engine::Layer {
public:
    static constexpr int kOptionHeart = 0;
    static constexpr int kOptionCount = 2;
    // The white ring drawn over a bead when it joins a chain and when it is erased, tinted per use.
    static constexpr const char* kRingFrame = "pgadd_item_bead_white_circle.png";

    // Null for an element without pictures (anything but 0-4).
    static Drop* createWithElement(Element element);
    bool initWithElement(Element element);

    // 110 x 100, shared by every bead.
    static engine::Size getDropSize();

    Element getElement() const { return mElement; }
    // Swaps both pictures; false and no change for an element without pictures.
    bool setElement(Element element);
    // Flash, element swap at the midpoint and a small bounce, over `duration`. The element is stored at
    // once so the board's view of the cells never lags. Nothing happens for an element without pictures.
    void changeElement(float duration, Element element);
    void runSelectAnim(float duration);
    // Grey 95 over 0.25 s, or back to white over 0.49 s.
    void darken(bool dark);

    // Colours of the element: selection ring, erase flash, combo number, beam.
    engine::Color3B getConnectedCircleColor() const { return connectedCircleColor(mElement); }
    engine::Color3B getCircleColor() const { return circleColor(mElement); }
    engine::Color3B getComboColor() const { return comboColor(mElement); }
    static engine::Color3B connectedCircleColor(Element element);
    static engine::Color3B circleColor(Element element);
    static engine::Color3B comboColor(Element element);
    static engine::Color3B trackBeamColor(Element element);

    // Base picture z, beam z + 1, overlay z + 2, badge, stone and flash z + 3, also for z = 0.
    void enableGlobalZOrder(int z);
    // Every part back to global Z 0.
    void disableGlobalZOrder();
    // Global Z for things laid over the bead (rings), 0 while the layering is off.
    float getTopGlobalZOrder() const { return mGlobalZEnabled ? static_cast<float>(mGlobalZ + 3) : 0.0f; }

    // Option 0 is the heart (its badge shows while set); option 1 is a flag without a look. Options
    // past these are ignored.
    bool isValidOption(int option) const;
    void setValidOption(int option, bool valid);
    // The heart badge while option 0 is set, else null.
    engine::Sprite* getOptionSprite(int option) const;

    // Turns to stone once; at once when the duration is not positive.
    void petrify(float duration);
    void unpetrify(float duration);
    bool isPetrified() const { return mPetrified; }

    // Points the beam at `next` and fades it in over `duration` (at once for 0).
    void enableTrackBeam(const Drop* next, float duration);
    void disableTrackBeam();
    // False (and the beam off) for no bead.
    bool setTrackBeamPos(const Drop* next);
    // Beam colour from the element's beam colour (the average of both beads' when they differ) toward
    // white by `phase` (0 to 1).
    void setTrackBeamColor(float phase, const Drop* next);

    // Cell the bead is falling to, (-1, -1) when none.
    int getTargetX() const { return mTargetX; }
    int getTargetY() const { return mTargetY; }
    bool hasTargetCell() const { return mTargetX >= 0 && mTargetY >= 0; }
    void setTargetCell(int x, int y) {
        mTargetX = x;
        mTargetY = y;
    }
    void clearTargetCell() { setTargetCell(-1, -1); }

    engine::Vec2 getVelocity() const { return mVelocity; }
    void setVelocity(const engine::Vec2& v) { mVelocity = v; }

    // Parts, for the board and for tests.
    engine::Node* getContainer() const { return mContainer; }
    engine::Sprite* getBaseSprite() const { return mBase; }
    engine::Sprite* getOverlaySprite() const { return mOverlay; }
    engine::Sprite* getHeartSprite() const { return mHeart; }
    engine::Sprite* getStoneSprite() const { return mStone; }
    engine::Sprite* getTrackBeam() const { return mBeam; }
    engine::Sprite* getFlashSprite() const { return mFlash; }

    Drop() = default;

private:
    void applyElementFrames(Element element);

    Element mElement = kElementNone;
    std::array<bool, kOptionCount> mOptions{};
    bool mPetrified = false;
    int mTargetX = -1;
    int mTargetY = -1;
    engine::Vec2 mVelocity;
    int mGlobalZ = 0;
    bool mGlobalZEnabled = false;

    engine::Layer* mContainer = nullptr;
    engine::Sprite* mBase = nullptr;
    engine::Sprite* mOverlay = nullptr;
    engine::Sprite* mHeart = nullptr;
    engine::Sprite* mStone = nullptr;
    engine::Sprite* mBeam = nullptr;
    engine::Sprite* mFlash = nullptr;
};

}  // namespace Fenwaro::Scenes::Quest
