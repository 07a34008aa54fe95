#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/constants/DungeonConstants.h"

#include <string>

namespace Fenwaro::Scenes::Quest {

// The picture behind the enemies: the dungeon's downloaded background, a white layer that flashes
// when the party is hit, and the boss stage's dust, fog and tint. The battle scene owns one and
// calls its animations; the boss intro darkens it and switches it to its boss look.
class StageBGLayer : public engine::Layer {
public:
    static constexpr float kWidth = 1000;
    static constexpr float kHeight = 686;
    static constexpr float kFadeInSeconds = 5;
    static constexpr int kFallbackBackgroundId = 1;
    // Tags of the running blink and shake, so a second call while one runs does nothing.
    static constexpr int kBlinkActionTag = 1;
    static constexpr int kShakeActionTag = 1;

    static StageBGLayer* createWithBGInfo(int backgroundImageId,
                                          Constants::Dungeon::EffectElement effectElement);
    [[nodiscard]] bool initWithBGInfo(int backgroundImageId, Constants::Dungeon::EffectElement effectElement);
    ~StageBGLayer() override;

    // Each returns at once; the animation runs over `seconds`.
    void runDamageAnimation(float seconds);
    void runShakeAnimation(float seconds);
    void runDarkenAnimation(float seconds);
    void runBrightenAnimation(float seconds);

    // Once: restarts the dust and the fog and, for a tinting effect element, sets the boss-stage shader
    // on the picture. Later calls return the first result without acting again.
    bool enableBossStageEffect();

    engine::Sprite* getBackgroundSprite() const { return mBackground.get(); }
    engine::LayerColor* getFlashLayer() const { return mFlash.get(); }
    engine::ParticleSystem* getDustParticle() const { return mDust.get(); }
    engine::ParticleSystem* getFogParticle() const { return mFog.get(); }
    // The id whose picture is shown (the fallback's when the dungeon's could not be loaded).
    int getShownBackgroundId() const { return mShownId; }
    const std::string& getTextureName() const { return mTextureName; }

private:
    friend struct engine::RefFactory;
    StageBGLayer() = default;
    // The cached or decrypted dungeon texture; null when neither exists.
    static engine::Texture* loadTexture(const std::string& name);

    engine::RefPtr<engine::Sprite> mBackground;
    engine::RefPtr<engine::LayerColor> mFlash;
    engine::RefPtr<engine::ParticleSystem> mDust;
    engine::RefPtr<engine::ParticleSystem> mFog;
    std::string mTextureName;
    int mBackgroundId = 0;
    int mShownId = 0;
    Constants::Dungeon::EffectElement mEffectElement = 7;
    bool mBossEffectOn = false;
    bool mBossEffectResult = false;
};

}  // namespace Fenwaro::Scenes::Quest
