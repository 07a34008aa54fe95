/*
 * Builds a small battle stage from generated pictures and plays attacks on it. makeEffectsStage
 * places the sprites and records their positions in the returned stage; playAttack later reads
 * only those positions, the scene and its arguments, so it never touches the enemy or party
 * sprites. An attack runs as one action sequence on a ball: flight, then effect and damage
 * numbers, then the ball's removal.
 */
#include "desktop/demos/EffectsStage.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/effects/EffectArt.h"
#include "game/scenes/quest/effects/Effector.h"
#include "game/scenes/quest/scene/QuestSceneStandIns.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"

namespace demos {

namespace {

using engine::ShadeColor;
using Fenwaro::Scenes::Quest::Effector;
using Fenwaro::Scenes::Quest::PlayerHPGauge;

constexpr float kEnemyY = 820;
constexpr float kPartyY = 300;

void addStageArt() {
    Fenwaro::Scenes::Quest::addEffectArt();
    Fenwaro::Scenes::Quest::addQuestFontArt();
    // A hunched creature silhouette: body, head and two horns.
    engine::addGeneratedFrame("demo_enemy.png", 180, 200, [](float u, float v) {
        // Body and head are discs stretched into ellipses by dividing each axis by its own radius.
        const float body = engine::discCoverage(std::hypot(u / 0.8f, (v + 0.35f) / 0.6f), 1, 0.05f);
        const float head = engine::discCoverage(std::hypot(u / 0.45f, (v - 0.4f) / 0.4f), 1, 0.08f);
        // The outer abs(u) mirrors one horn to both sides. Its centre line leans inward as v
        // grows: abs(u) is 0.35 at v = 0.55 and 0.15 at v = 0.95.
        const bool horn = v > 0.55f && std::abs(std::abs(u) - 0.35f + (v - 0.55f) * 0.5f) < 0.06f;
        const float eye = engine::discCoverage(std::hypot(std::abs(u) - 0.17f, v - 0.42f), 0.07f, 0.03f);
        const float a = std::max({body, head, horn ? 1.0f : 0.0f});
        const float g = 0.28f + 0.12f * v;
        // Tested before the body colour, so the eyes replace it instead of blending with it.
        if (eye > 0.5f) return ShadeColor{1, 0.9f, 0.3f, 1};
        return ShadeColor{g, g * 0.9f, g * 1.2f, a};
    });
    engine::addGeneratedFrame("demo_party.png", 100, 100, [](float u, float v) {
        const bool frame = std::max(std::abs(u), std::abs(v)) > 0.86f;
        const float face = engine::discCoverage(std::hypot(u, v + 0.1f), 0.6f, 0.05f);
        if (frame) return ShadeColor{0.85f, 0.75f, 0.45f, 1};
        return ShadeColor{0.3f + 0.5f * face, 0.3f + 0.4f * face, 0.35f + 0.2f * face, 1};
    });
    Fenwaro::Scenes::Quest::addPlayerHPGaugeArt();
}

}  // namespace

// Lets other demos register the gauge's art without the rest of the stage's.
void addPlayerGaugeArt() { Fenwaro::Scenes::Quest::addPlayerHPGaugeArt(); }

EffectsStage makeEffectsStage() {
    // Must come first: the sprites below look up their frames by name.
    addStageArt();
    EffectsStage stage;
    stage.scene = engine::Scene::create();
    stage.scene->addChild(engine::LayerGradient::create({18, 20, 44, 255}, {60, 40, 60, 255}), -2);
    stage.enemyRow = {360, kEnemyY};
    // The order here fixes the target indices playAttack takes: 0 left, 1 middle, 2 right.
    for (float x : {145.0f, 360.0f, 575.0f}) {
        engine::Sprite* enemy = engine::Sprite::createWithSpriteFrameName("demo_enemy.png");
        enemy->setPosition(x, kEnemyY);
        stage.scene->addChild(enemy, -1);
        stage.enemies.emplace_back(x, kEnemyY);
    }
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("demo_party.png");
        // Six columns 120 wide, each icon centred in its own: x runs from 60 to 660.
        const engine::Vec2 p(120.0f * static_cast<float>(i) + 60, kPartyY);
        icon->setPosition(p);
        stage.scene->addChild(icon, -1);
        stage.party.push_back(p);
    }
    stage.hp = PlayerHPGauge::createWithGaugeInfo({720, 60}, {40, 30}, 460);
    stage.hp->setPosition(360, 200);
    stage.hp->setMaxHP(1234);
    stage.hp->setHP(1234);
    stage.scene->addChild(stage.hp);
    return stage;
}

// Starts the attack and returns at once. A negative target means all enemies; other out-of-range
// slots and targets are clamped, so target 5 lands on enemy 2.
float playAttack(const EffectsStage& stage, int from, int element, int target, int damage) {
    engine::Scene* scene = stage.scene;
    const bool all = target < 0;
    const engine::Vec2 start = stage.party[static_cast<std::size_t>(std::clamp(from, 0, 5))];
    const engine::Vec2 land =
        all ? stage.enemyRow : stage.enemies[static_cast<std::size_t>(std::clamp(target, 0, 2))];
    engine::Sprite* ball = Effector::createAttackBall(element);
    ball->setPosition(start);
    ball->setGlobalZOrder(Effector::kAttackZ);
    scene->addChild(ball);
    // One effect plays at the landing point, but each enemy hit gets its own number. Target -1
    // lands at (360, 820) and puts numbers at x 145, 360 and 575.
    std::vector<engine::Vec2> hits;
    if (all) {
        hits = stage.enemies;
    } else {
        hits.push_back(land);
    }
    // The callback runs 0.2 seconds later, when the caller's stage may be gone, so it captures
    // copies and the scene pointer instead of the stage reference.
    ball->runAction(engine::Sequence::create({
        engine::JumpTo::create(0.2f, land, 150, 1),
        engine::CallFunc::create([scene, land, element, target, hits, damage] {
            Effector::runAttackEffect(scene, land, element, target);
            for (const engine::Vec2& h : hits) {
                auto number = Effector::createJumpNumericLabelAction(damage, element);
                number.node->setPosition(h.x, h.y - 40);
                // One above the ball's global Z, so the number is drawn over it.
                number.node->setGlobalZOrder(Effector::kAttackZ + 1);
                scene->addChild(number.node.get());
                number.node->runAction(number.action.get());
            }
        }),
        engine::RemoveSelf::create(),
    }));
    // The first term is the ball's flight and must match the JumpTo duration above; the second is
    // the time allowed after landing.
    return 0.2f + 2.15f;
}

}  // namespace demos
