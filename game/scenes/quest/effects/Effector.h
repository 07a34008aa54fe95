#pragma once

#include <array>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/constants/DungeonConstants.h"
#include "game/data/constants/ZelvakConstants.h"
#include "game/scenes/quest/effects/ShaderHelper.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace Fenwaro::Scenes::Quest {

// A node and the action to run on it; the action removes the node at its end.
struct EffectWithAction {
    engine::RefPtr<engine::Action> action;
    engine::RefPtr<engine::Node> node;
};

struct EarthAttack {
    engine::RefPtr<engine::Action> action1;
    engine::RefPtr<engine::Node> node1;  // Earth02
    engine::RefPtr<engine::Action> action2;
    engine::RefPtr<engine::Node> node2;  // Earth01
};

struct TimedSprite {
    float seconds = 0;
    engine::RefPtr<engine::Action> action;
    engine::RefPtr<engine::Node> node;
};

struct TalismanDrop {
    float seconds = 0;
    engine::RefPtr<engine::Action> action;
    engine::RefPtr<engine::Sprite> sprite;
    engine::RefPtr<engine::Node> grid;  // wraps the sprite; the wave distortion runs on it
};

struct MoneyDrop {
    static constexpr int kCoins = 10;
    float seconds = 0;
    // 0 the wallet, 1-10 the coins; action i belongs to node i.
    std::array<engine::RefPtr<engine::Action>, kCoins + 1> actions;
    std::array<engine::RefPtr<engine::Node>, kCoins + 1> nodes;
};

struct EnemyFloat {
    engine::RefPtr<engine::Action> shadowPulse;
    engine::RefPtr<engine::Action> movement;
    float period = 0;  // of both motions; a second picture runs createEnemyFloatingMovement(period)
};

// The battle's visual effects, built and handed back: element attacks, jumping damage numbers, the
// enemies' idle motion, coin, wallet and talisman drops, skill effects, the boss background's tint and
// the battle's particles. It keeps no state; the battle scene places and runs what it returns, and
// waits for the seconds. Random draws happen once, when a node or action is built.
class Effector {
public:
    static constexpr float kAttackZ = 7.0f;
    static constexpr float kLayerTail = 0.15f;

    // --- element attacks ---
    static EffectWithAction createFireAttack();
    static EffectWithAction createFireAttackAll();
    static EffectWithAction createWaterAttack();
    static EffectWithAction createWaterAttackAll();
    static EarthAttack createEarthAttack();
    static EffectWithAction createEarthAttackAll();
    static EffectWithAction createLightAttack();
    static EffectWithAction createLightAttackAll();
    static EffectWithAction createDarknessAttack();
    static EffectWithAction createDarknessAttackAll();
    // Where an attack ball lands: builds the element's effect at `position` on `parent`, at global Z 7,
    // with its sound, and starts it. All enemies when `targetIndex` is negative. Returns the nodes added
    // (none for an element without an attack).
    static std::vector<engine::Node*> runAttackEffect(engine::Node* parent, const engine::Vec2& position,
                                                      int element, int targetIndex);

    // --- numbers and idle motion ---
    static QuestNumericLabel* createEffectNumericLabel(int value, int element);
    static TimedSprite createJumpNumericLabelAction(int value, int element);
    static float createEnemyStandingActionInterval(Constants::Zelvak::DisplaySize size);
    static engine::Action* createEnemyStandingAction(Constants::Zelvak::DisplaySize size, float interval);
    static EnemyFloat createEnemyFloatingAction(Constants::Zelvak::DisplaySize size);
    // The floating bob alone, of a given period.
    static engine::Action* createEnemyFloatingMovement(float period);
    static engine::Action* createZelvakIconDanceAnimation(float iconHeight);
    static engine::Action* createTitleLabelFadeOutAnimation();

    // --- drops and rewards; every callback runs, whatever pictures are missing ---
    static TimedSprite createGetRewardMoneyActionSprite(std::function<void()> callback);
    static MoneyDrop createAcquireDropMoneyActionSprite(const engine::Vec2& from, const engine::Vec2& to,
                                                        std::function<void()> callback);
    static TalismanDrop createAcquireDropOfudaActionSprite(int rarity, const engine::Vec2& from,
                                                           const engine::Vec2& to,
                                                           std::function<void()> callback);
    static const char* ofudaFrameForRarity(int rarity);

    // --- skills and states ---
    static TimedSprite createPoisonAttackSkillActionEffect();
    static TimedSprite createSlowdownSkillActionSprite(std::function<void(float)> callback);
    static engine::ParticleSystem* createPoisonStateEffect();
    static engine::ParticleSystem* createRecoveryHPParticle();
    static engine::ParticleSystem* createWithstandEffect();
    static engine::ParticleSystem* createBossStageFogEffects();
    static engine::ParticleSystem* createBossStageDustEffects();
    static engine::ParticleSystem* createStardustParticle();
    static engine::ParticleSystem* createSakuraFallParticle();
    static engine::ParticleSystem* createClearShineParticle();
    static engine::ParticleSystem* createDropPower(int element);
    static engine::Sprite* createAttackBall(int element);
    static const char* attackBallFrame(int element);
    // False, and nothing changed, for a null sprite, a tint outside 1-5 or a program that fails.
    static bool setBossStageBGShader(engine::Sprite* sprite, Constants::Dungeon::EffectElement tint);
};

}  // namespace Fenwaro::Scenes::Quest
