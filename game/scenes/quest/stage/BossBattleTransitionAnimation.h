#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimationListener.h"
#include "game/scenes/quest/stage/SoulEffect.h"
#include "game/scenes/quest/stage/StageBGLayer.h"

namespace Fenwaro::Scenes::Quest {

// The intro played before a stage's boss battle, in place of the ordinary battle change: the warning
// sound and the boss music, the ring of wisps and the title flying in, then the boss battle's enemies
// dropping in as black silhouettes that take their colours while the background darkens and turns to
// its boss look. The battle scene places it over the enemy area and runs it once; it reports started
// and finished to its listener and removes itself 0.5 s after finishing.
class BossBattleTransitionAnimation final : public engine::Layer {
public:
    // What the intro animates of one enemy: its back and front pictures (scale, opacity and colour
    // only) and the call that shows the enemy whole once its pictures have their colours.
    struct EnemyPictures {
        engine::RefPtr<engine::Node> back;
        engine::RefPtr<engine::Node> front;
        std::function<void()> show;
    };

    static constexpr float kWidth = 720;
    static constexpr float kHeight = 360;
    static constexpr int kTitlePieceCount = 4;
    // Times from run(): the first half ends and the enemies start dropping in at kEnemyEntrySeconds.
    static constexpr float kEnemyEntrySeconds = 3.1f;
    // From the start of the enemies' entry.
    static constexpr float kDarkenAfter = 1.5f;
    static constexpr float kDarkenSeconds = 0.5f;
    static constexpr float kBossLookAfter = 0.75f;
    static constexpr float kBrightenSeconds = 0.2f;
    static constexpr float kFinishAfter = 0.2f;
    static constexpr float kRemoveAfterFinish = 0.5f;
    static const std::array<engine::Vec2, kTitlePieceCount> kTitleStart;
    static const std::array<engine::Vec2, kTitlePieceCount> kTitleEnd;

    // The listener is not owned and may be null.
    static BossBattleTransitionAnimation* create(BossBattleTransitionAnimationListener* listener);
    [[nodiscard]] bool initWithListener(BossBattleTransitionAnimationListener* listener);

    void run(const std::vector<EnemyPictures>& enemies, StageBGLayer* background);
    void runEntryTextAnimation(std::function<void()> callback);
    void runEntryEnemyAnimation(const std::vector<EnemyPictures>& enemies, StageBGLayer* background);
    void onFinishAllAnimation();

    // The layer keeps its own drawing order.
    void setGlobalZOrder(float z) override;

    SoulEffect* getSoulEffect() const { return mSoul.get(); }
    engine::Sprite* getTitlePiece(int index) const {
        return mTitlePieces.at(static_cast<std::size_t>(index)).get();
    }
    // e = 1 - 0.1 n, kept positive for more than nine enemies.
    static float entryFactor(std::size_t enemyCount);

private:
    friend struct engine::RefFactory;
    BossBattleTransitionAnimation() = default;

    BossBattleTransitionAnimationListener* mListener = nullptr;
    engine::RefPtr<SoulEffect> mSoul;
    std::array<engine::RefPtr<engine::Sprite>, kTitlePieceCount> mTitlePieces;
    // Held until the intro ends, so the pictures and the background outlive their actions' callbacks.
    std::vector<EnemyPictures> mEnemies;
    engine::RefPtr<StageBGLayer> mBackground;
    bool mFinished = false;
};

}  // namespace Fenwaro::Scenes::Quest
