#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Action;
}  // namespace engine

namespace Fenwaro::Scenes {

class ZelvakIconTapListener;

// The creature icon of every screen that shows creatures: a 110 x 110 layer, anchored at its centre and
// placed by it. A creature icon (type 0) shows the creature's picture in frames of its two elements with
// element badges; the other types show one picture (the party manager, blanks, the remove and shop
// entries, a creature's talisman). A tap and a long tap (held 500 ms, fired while the finger is down)
// go to the owner's listener; the touch does not swallow, so scroll views under icons still drag.
class ZelvakIcon : public engine::Layer {
public:
    enum class Type : int {
        Zelvak = 0,
        Manager = 1,
        Blank1 = 2,
        Blank2 = 3,
        Remove = 4,
        Shop = 5,
        Ofuda = 6
    };

    static constexpr float kSize = 110;
    static constexpr std::int64_t kLongTapMilliseconds = 500;
    // Local Z of the parts.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kGlowZ = 1;
    static constexpr int kPictureZ = 2;
    static constexpr int kFrameZ = 3;
    static constexpr int kBadgeZ = 4;
    static constexpr int kStatusLabelZ = 1000;
    // The action tag of the glow's pulse.
    static constexpr int kGlowPulseTag = 1;

    // Null for a creature without a master record.
    static ZelvakIcon* createWithZelvakID(int zelvakId);
    // A non-creature icon (creature id -1); type 0 gives null, as there is no creature to show.
    static ZelvakIcon* createWithIconType(Type type);
    // The talisman of the creature; an unknown creature gets the plain talisman.
    static ZelvakIcon* createAsOfuda(int zelvakId);

    bool initWithZelvakId(int zelvakId);
    bool initWithIconType(Type type, int zelvakId);

    // Shows another creature; false, and nothing changed, on a non-creature icon or for a creature
    // without a master record.
    bool updateIcon(int zelvakId);
    // Changes what the icon shows. The same type again changes nothing (true). Type 0 needs a known
    // creature (false otherwise, nothing changed); types 1-6 show their picture, type 6 by the rarity of
    // `zelvakId`.
    bool updateIconType(Type type, int zelvakId);

    Type getIconType() const { return mType; }
    int getZelvakId() const { return mZelvakId; }
    int getElement() const { return mElement; }
    int getSubElement() const { return mSubElement; }
    const std::vector<int>& getRaces() const { return mRaces; }

    // Not owned; the owner sets it and clears it before it goes.
    void setTapListener(ZelvakIconTapListener* listener) { mTapListener = listener; }
    ZelvakIconTapListener* getTapListener() const { return mTapListener; }

    // The level under the picture: "Lv.最大" in light yellow at the max level, else "Lv.<n>" in white.
    void showLevel(int level, bool isMax, bool anchorBottom);
    // Replaces the status label with `text` (bitmap font, scale 0.35, at the bottom centre).
    void addStatusLabel(const std::string& text, const engine::Color3B& color, bool anchorBottom);
    void removeStatusLabel();
    engine::LabelBMFont* getStatusLabel() const { return mStatusLabel.get(); }

    // The white glow of a creature whose skill is ready: shown or hidden, and pulsing once started.
    void setVisibleOfAbleExertSkill(bool visible);
    void setAbleExertSkillEffectAnimation(bool visible);
    engine::LayerColor* getAbleExertSkillLayer() const { return mGlow.get(); }
    // A white 110 x 110 layer centred at (55, 55), transparent and hidden: the glow of an icon-sized slot.
    static engine::LayerColor* createAbleExertSkillLayer();
    // The glow's pulse: up to `opacity` over 1.5 s and back to 0 over 1.5 s, forever.
    static engine::Action* createAnimationOfAbleExertSkill(std::uint8_t opacity);

    // The creature's picture, frames and badges; and the picture of the other types.
    void setVisibleOfZelvakSprites(bool visible);
    void setVisibleOfNonZelvakSprites(bool visible);

    // Whether the touch now down has been held for the long-tap time.
    bool isLongTap() const;

    // Sprite-frame names of the parts.
    static std::string getElementFrameName(int element, bool rb);
    static std::string getElementBadgeName(int element);
    static std::string getOfudaFrameName(int rarity);
    // The picture of a non-creature type; "" for type 0 and type 6 (whose picture depends on rarity).
    static std::string getIconTypeFrameName(Type type);

    // The parts, for screens that dress them and for tests; null until they exist.
    engine::Sprite* getZelvakSprite() const { return mZelvakSprite.get(); }
    engine::Sprite* getFirstFrame() const { return mFirstFrame.get(); }
    engine::Sprite* getSecondFrame() const { return mSecondFrame.get(); }
    engine::Sprite* getElementBadge() const { return mElementBadge.get(); }
    engine::Sprite* getSubElementBadge() const { return mSubElementBadge.get(); }
    engine::Sprite* getOtherSprite() const { return mOtherSprite.get(); }

    void onEnter() override;
    void update(float dt) override;

    ZelvakIcon() = default;

protected:
    ~ZelvakIcon() override;

    virtual void onTap();
    virtual void onLongTap();

private:
    bool initBase();
    // Shows `zelvakId` as a creature, building the sprites on first use; false for an unknown creature.
    bool showZelvak(int zelvakId);
    bool showOtherPicture(Type type, int zelvakId);
    void arm();
    void disarm();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded();
    void onTouchCancelled();

    Type mType = Type::Zelvak;
    std::int64_t mTouchStartTime = 0;  // 0: no tap armed
    std::int64_t mLongTapThreshold = kLongTapMilliseconds;
    ZelvakIconTapListener* mTapListener = nullptr;
    int mZelvakId = -1;
    int mElement = 6;
    int mSubElement = 6;
    std::vector<int> mRaces;

    engine::RefPtr<engine::LayerGradient> mBackground;
    engine::RefPtr<engine::LayerColor> mGlow;
    engine::RefPtr<engine::Sprite> mZelvakSprite;
    engine::RefPtr<engine::Sprite> mFirstFrame;
    engine::RefPtr<engine::Sprite> mSecondFrame;
    engine::RefPtr<engine::Sprite> mElementBadge;
    engine::RefPtr<engine::Sprite> mSubElementBadge;
    engine::RefPtr<engine::Sprite> mOtherSprite;
    engine::RefPtr<engine::LabelBMFont> mStatusLabel;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mListener;
};

}  // namespace Fenwaro::Scenes
