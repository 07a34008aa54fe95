// The stage background and the boss intro: each tap (or space, return) plays the next of the flash,
// the shake, the darkening, the brightening and the boss battle's intro over three stand-in enemies;
// back plays the one before. The dungeon picture is painted here and stored encrypted as a download
// would be, so the background loads the way it does in a battle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "game/scenes/quest/stage/StageBGLayer.h"

namespace demos {

namespace {

using Fenwaro::Scenes::Quest::BossBattleTransitionAnimation;
using Fenwaro::Scenes::Quest::StageBGLayer;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr int kBackgroundId = 1;
constexpr int kEffectElement = 5;  // purple boss tint
// The whole picture across the window: the headless screenshot renderer maps textures wrongly on
// quads that reach past the window's edges, and the 1000-point picture would.
constexpr float kBackgroundScale = 720 / StageBGLayer::kWidth;
constexpr float kBackgroundY = 1280 - StageBGLayer::kHeight * kBackgroundScale / 2;
constexpr float kEnemyY = 1060;

float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void addIntroFrames() {
    for (int k = 1; k <= 3; ++k) {  // wisps: a blue-white flame, its tip swaying per frame
        const float sway = 0.15f * static_cast<float>(k - 2);
        addGeneratedFrame(
            "item_boss_hitodama0" + std::to_string(k) + ".png", 48, 64, [sway](float u, float v) {
                const float body = std::hypot(u, (v + 0.35f) * 1.2f);
                const float tail =
                    v > -0.35f ? std::abs(u - sway * (v + 0.35f)) / (0.6f * (1 - (v + 0.35f) / 1.35f)) : 9;
                const float a = std::max(1 - smooth(0.45f, 0.6f, body), 1 - smooth(0.7f, 1.0f, tail));
                const float core = 1 - smooth(0.0f, 0.35f, body);
                return Rgba{0.55f + 0.45f * core, 0.8f + 0.2f * core, 1, a};
            });
    }
    for (int k = 1; k <= 4; ++k) {  // title pieces: red lacquer plates with a gold rim
        addGeneratedFrame("item_boss_0" + std::to_string(k) + ".png", 150, 110, [](float u, float v) {
            const float edge = std::max(std::abs(u), std::abs(v));
            const float a = 1 - smooth(0.9f, 0.97f, edge);
            if (edge > 0.78f) return Rgba{0.95f, 0.75f, 0.2f, a};
            const float cross = std::min(std::abs(u - v * 0.3f), std::abs(v + u * 0.2f));
            return cross < 0.12f ? Rgba{0.98f, 0.9f, 0.8f, a} : Rgba{0.65f, 0.05f, 0.08f, a};
        });
    }
    // A horned enemy's body and the dark aura behind it.
    addGeneratedFrame("demo_stage_enemy_front.png", 160, 180, [](float u, float v) {
        const float body = std::hypot(u * 1.1f, (v + 0.15f) * 1.0f);
        const bool horn = v > 0.35f && std::abs(std::abs(u) - 0.45f + (v - 0.35f) * 0.5f) < 0.12f * (1 - v);
        const bool eye = std::hypot(std::abs(u) - 0.25f, v - 0.1f) < 0.09f;
        const float a = std::max(1 - smooth(0.68f, 0.74f, body), horn ? 1.0f : 0.0f);
        if (eye) return Rgba{1, 0.9f, 0.3f, 1};
        return Rgba{0.45f + 0.2f * v, 0.2f, 0.55f, a};
    });
    addGeneratedFrame("demo_stage_enemy_back.png", 220, 220, [](float u, float v) {
        const float d = std::hypot(u, v);
        return Rgba{0.5f, 0.1f, 0.6f, 0.6f * (1 - smooth(0.3f, 1.0f, d))};
    });
}

const char* const kSteps[] = {"flash", "shake", "darken", "brighten", "boss intro"};
constexpr int kStepCount = static_cast<int>(std::size(kSteps));

class StageDemoScene final : public engine::Scene {
public:
    static StageDemoScene* create() { return engine::createWithInit<StageDemoScene>(); }

    bool init() override {
        if (!engine::Scene::init()) return false;
        storeStandInDungeonBackground(kBackgroundId);
        addIntroFrames();
        addChild(engine::LayerColor::create({16, 14, 24, 255}), -1);
        newBackground();
        mTitle = engine::Label::createWithTTF("", kFont, 36);
        mTitle->setPosition(360, 480);
        addChild(mTitle.get(), 10);
        auto* hint = engine::Label::createWithTTF("tap / space: play    back: previous", kFont, 24);
        hint->setPosition(360, 60);
        addChild(hint, 10);
        addStepControls(this, [this](int delta) { play(mNext + (delta < 0 ? -2 : 0)); });
        showNext();
        return true;
    }

    // The step the next tap plays.
    const char* nextStep() const { return kSteps[mNext]; }
    StageBGLayer* getBackground() const { return mBackground.get(); }

private:
    void newBackground() {
        if (mBackground) mBackground->removeFromParent();
        mBackground = StageBGLayer::createWithBGInfo(kBackgroundId, kEffectElement);
        if (!mBackground) return;
        mBackground->setPosition(360, kBackgroundY);
        mBackground->setScale(kBackgroundScale);
        addChild(mBackground.get(), 0);
    }

    void showNext() { mTitle->setString(std::string("next: ") + kSteps[mNext]); }

    void play(int index) {
        index = (index % kStepCount + kStepCount) % kStepCount;
        mNext = (index + 1) % kStepCount;
        showNext();
        if (!mBackground) return;
        switch (index) {
            case 0:
                mBackground->runDamageAnimation(0.3f);
                break;
            case 1:
                mBackground->runShakeAnimation(0.5f);
                break;
            case 2:
                mBackground->runDarkenAnimation(0.5f);
                break;
            case 3:
                mBackground->runBrightenAnimation(0.2f);
                break;
            default:
                runIntro();
                break;
        }
    }

    // The boss look is once per stage, so each intro gets a fresh stage and fresh enemies.
    void runIntro() {
        newBackground();
        if (!mBackground) return;
        mBackground->getBackgroundSprite()->stopAllActions();
        mBackground->getBackgroundSprite()->setOpacity(255);
        for (auto& node : mEnemyNodes)
            node->removeFromParent();
        mEnemyNodes.clear();
        std::vector<BossBattleTransitionAnimation::EnemyPictures> enemies;
        const float xs[] = {160, 360, 560};
        for (float x : xs) {
            auto* enemy = engine::Node::create();
            enemy->setPosition(x, kEnemyY - 40);
            addChild(enemy, 2);
            mEnemyNodes.emplace_back(enemy);
            auto* back = engine::Sprite::createWithSpriteFrameName("demo_stage_enemy_back.png");
            auto* front = engine::Sprite::createWithSpriteFrameName("demo_stage_enemy_front.png");
            back->setOpacity(0);
            front->setOpacity(0);
            enemy->addChild(back);
            enemy->addChild(front);
            enemies.push_back(
                {back, front, [front] {
                     front->runAction(engine::RepeatForever::create(engine::Sequence::create(
                         {engine::MoveBy::create(0.6f, {0, 8}), engine::MoveBy::create(0.6f, {0, -8})})));
                 }});
        }
        auto* intro = BossBattleTransitionAnimation::create(nullptr);
        intro->setPosition(360, kEnemyY);
        addChild(intro, 5);
        intro->run(enemies, mBackground.get());
    }

    engine::RefPtr<StageBGLayer> mBackground;
    engine::RefPtr<engine::Label> mTitle;
    std::vector<engine::RefPtr<engine::Node>> mEnemyNodes;
    int mNext = 0;
};

}  // namespace

engine::Scene* makeStageDemo() {
    return StageDemoScene::create();
}

}  // namespace demos
