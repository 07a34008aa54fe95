#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/data/constants/ZelvakConstants.h"
#include "game/scenes/quest/status/QuestZelvakState.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace engine {
class EventListenerTouchOneByOne;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

namespace Fenwaro::Data {
class EnemyZelvakInfo;
}

namespace Fenwaro::Scenes::Quest {

class EnemyHPGauge;
class EnemyTapListener;

// One enemy of the battle row: its picture twice (front and back copies that move together), a shadow,
// the HP gauge with the attack countdown, two state icons with turns, and the poison bubbles. Plays the
// idle, attack, damage and death motions the battle asks for. A touch inside its rectangle is reported
// but never claimed, so overlapping enemies and the board below still get it.
class Enemy : public engine::Layer {
public:
    static constexpr float kPictureScale = 0.81f;
    static constexpr float kAttackScale = 0.9315f;
    static constexpr int kShakeActionTag = 1;
    static constexpr float kDefaultAnimationSeconds = 0.3f;
    static constexpr float kIconSeconds = 0.15f;

    // An icon that shows a state and the turns it has left.
    struct StateIcon {
        engine::RefPtr<engine::Sprite> icon;
        engine::RefPtr<QuestNumericLabel> turns;
    };

    static Enemy* createWithEnemyZelvakInfo(const Data::EnemyZelvakInfo* info);
    bool initWithEnemyZelvakInfo(const Data::EnemyZelvakInfo* info);

    void prepareShowAnimation();
    void show();
    void showWithAnimation(float seconds);
    void startStandAnimation();

    // Both return the duration used (a negative one means 0.3 s).
    float setHPWithAnimation(int hp, float seconds);
    float setAttackIntervalWithAnimation(int turns, float seconds);
    // Defence down and poison drive their icons; other states return 0.
    float setStateTurn(Constants::Zelvak::BattleState state, int turns);

    void startDamageAnimation(float seconds, int damage);
    void runDamageLabelAnimation(int damage);
    // `onHit` runs with the seconds the motion has left, when the swell peaks.
    void startAttackAnimation(float seconds, std::function<void(float)> onHit);
    void startDeadAnimation(float seconds);

    void setTapListener(EnemyTapListener* listener) { mTapListener = listener; }
    // The enemy's rectangle in world space.
    engine::Rect getWorldRect() const;

    int getZelvakId() const { return mZelvakId; }
    bool isFloating() const { return mFloating; }
    Constants::Zelvak::DisplaySize getDisplaySize() const { return mDisplaySize; }
    float getSide() const { return mSide; }
    int getElement() const { return mElement; }
    engine::Sprite* getFrontPicture() const { return mFront.get(); }
    engine::Sprite* getBackPicture() const { return mBack.get(); }
    engine::Sprite* getShadow() const { return mShadow.get(); }
    EnemyHPGauge* getHPGauge() const { return mGauge.get(); }
    const StateIcon& getDefenseDownIcon() const { return mDefenseDownIcon; }
    const StateIcon& getPoisonIcon() const { return mPoisonIcon; }
    engine::ParticleSystem* getPoisonEffect() const { return mPoisonEffect.get(); }

    void onEnter() override;

    Enemy() = default;

protected:
    ~Enemy() override;

private:
    bool initStateIcon(StateIcon& icon, const char* frameName, engine::Vec2 position);
    float setupStateIconTurn(StateIcon& icon, int turns);
    bool onTouchBegan(engine::Touch* touch);

    int mZelvakId = -1;
    bool mFloating = false;
    Constants::Zelvak::DisplaySize mDisplaySize = Constants::Zelvak::Size230;
    float mSide = 0;
    int mElement = 6;
    engine::RefPtr<engine::Sprite> mFront;
    engine::RefPtr<engine::Sprite> mBack;
    engine::RefPtr<EnemyHPGauge> mGauge;
    engine::RefPtr<engine::Sprite> mShadow;
    StateIcon mDefenseDownIcon;
    StateIcon mPoisonIcon;
    engine::RefPtr<engine::ParticleSystem> mPoisonEffect;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    EnemyTapListener* mTapListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Quest
