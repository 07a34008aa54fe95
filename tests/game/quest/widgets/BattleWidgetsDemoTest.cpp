#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "desktop/demos/BattleWidgetsScene.h"
#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/particles/QuestParticles.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyHPGauge.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/party/PartyZelvakIcon.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"

namespace {

namespace Q = Fenwaro::Scenes::Quest;
using demos::BattleWidgetsScene;
using engine::testing::TestApp;

// The board's band of the screen, where a tap steps the script.
constexpr engine::Vec2 kBoard{360, 500};

class BattleWidgetsDemoTest : public ::testing::Test {
protected:
    BattleWidgetsDemoTest() {
        scene = dynamic_cast<BattleWidgetsScene*>(demos::create("battle-widgets"));
        if (!scene) return;
        engine::Director::getInstance()->runWithScene(scene);
        app.advance(1.0);
    }

    Q::Enemy* enemy(int i) const { return scene->getEnemyLayer()->getEnemy(i); }
    Q::PartyZelvakIcon* slot(int i) const { return scene->getPartyLayer()->getIcon(i); }
    int damageNumbers(int i) const {
        int n = 0;
        for (engine::Node* child : enemy(i)->getChildren())
            if (child->getLocalZOrder() == 6 && dynamic_cast<Q::QuestNumericLabel*>(child)) ++n;
        return n;
    }
    template <class T>
    int childrenOf() const {
        int n = 0;
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }
    static std::string folder() {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        return dir ? dir : ::testing::TempDir();
    }

    TestApp app;
    BattleWidgetsScene* scene = nullptr;
};

// Taps lock the target and throw an ally's attack at it; a hold attacks all; the hit shows a number, the
// HP bar drops and the counters fill with the drops of the killed; a new wave follows the last kill.
TEST_F(BattleWidgetsDemoTest, TapsAttackTheTargetAndKillsDropTheirRewards) {
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(slot(i), nullptr);
        EXPECT_FALSE(slot(i)->isBlank()) << i;
    }
    EXPECT_TRUE(slot(5)->isHelper());
    ASSERT_EQ(scene->getEnemyLayer()->getEnemyCount(), 3);

    app.tap(TestApp::centerOf(enemy(1)->getFrontPicture()));
    app.advance(0.3);
    EXPECT_EQ(scene->getLockedTarget(), 1);
    EXPECT_TRUE(scene->getTarget()->isVisible());
    // Over the picture where it stood when locked; the floating enemy bobs on under it.
    EXPECT_FLOAT_EQ(scene->getTarget()->getPosition().x, TestApp::centerOf(enemy(1)->getFrontPicture()).x);
    EXPECT_NEAR(scene->getTarget()->getPosition().y, TestApp::centerOf(enemy(1)->getFrontPicture()).y, 8.75f);

    app.tap(TestApp::centerOf(slot(0)->getIcon()));
    app.advance(0.2);
    EXPECT_EQ(childrenOf<Fenwaro::Scenes::Particles::Quest::Fire>(), 0) << "still in flight";
    app.advance(0.1);
    EXPECT_EQ(childrenOf<Fenwaro::Scenes::Particles::Quest::Fire>(), 1) << "landed: fire on one enemy";
    app.advance(0.35);
    EXPECT_EQ(scene->getEnemyHP(1), 1800 - 450);
    EXPECT_EQ(scene->getEnemyHP(0), 900);
    EXPECT_EQ(damageNumbers(1), 1);
    EXPECT_FLOAT_EQ(enemy(1)->getHPGauge()->getFrontValue(), 1350);

    // Held half a second: all three enemies.
    app.drag({TestApp::centerOf(slot(1)->getIcon()), TestApp::centerOf(slot(1)->getIcon())}, 0.6);
    app.advance(1.0);
    EXPECT_EQ(scene->getEnemyHP(0), 900 - 260);
    EXPECT_EQ(scene->getEnemyHP(1), 1350 - 260);
    EXPECT_EQ(scene->getEnemyHP(2), 700 - 260);

    // Enemy 0 dies and drops coins, enemy 1 a talisman; the target leaves with its enemy.
    scene->lockTarget(0);
    for (int i = 0; i < 2; ++i) {
        scene->attack(2, false);
        app.advance(0.7);
    }
    EXPECT_EQ(scene->getEnemyHP(0), 0);
    EXPECT_EQ(scene->getCoins(), 0);
    app.advance(2.5);
    EXPECT_EQ(scene->getCoins(), 100);
    EXPECT_EQ(enemy(0)->getOpacity(), 0);
    scene->lockTarget(1);
    for (int i = 0; i < 3; ++i) {
        scene->attack(3, false);
        app.advance(0.7);
    }
    EXPECT_EQ(scene->getEnemyHP(1), 0);
    EXPECT_EQ(scene->getLockedTarget(), -1);
    app.advance(0.5);
    EXPECT_FALSE(scene->getTarget()->isVisible());
    app.advance(3.5);
    EXPECT_EQ(scene->getTalismans(), 1);

    Q::Enemy* last = enemy(2);
    scene->attack(4, true);
    app.advance(0.7);
    scene->attack(4, true);
    app.advance(0.7);
    EXPECT_EQ(scene->getEnemyHP(2), 0);
    EXPECT_EQ(scene->getWave(), 1);
    app.advance(4.5);
    EXPECT_EQ(scene->getWave(), 2);
    EXPECT_NE(enemy(2), last);
    EXPECT_EQ(scene->getEnemyHP(2), 700);
    EXPECT_EQ(scene->getCoins(), 200);
}

// The script stepped by taps on the board and the back key: every element's two attacks, the enemies'
// strike on the party and the recovery, each shown on the party's gauge.
TEST_F(BattleWidgetsDemoTest, TheScriptPlaysEveryElementThenTheStrikeAndTheRecovery) {
    ASSERT_NE(scene, nullptr);
    for (int step = 0; step < 10; ++step) {
        app.tap(kBoard);
        app.advance(0.3);
        EXPECT_GT(app.audio().callsNamed("playEffect").size(), 0u) << step;
        app.advance(2.2);
    }
    EXPECT_EQ(scene->getWave(), 2) << "the first wave fell to the ten attacks";
    app.advance(2.0);

    app.tap(kBoard);  // the enemies strike, 0.45 s apart
    app.advance(1.5);
    EXPECT_EQ(scene->getPartyHP(), BattleWidgetsScene::kMaxHP - 3 * 310);
    EXPECT_EQ(scene->getHPGauge()->getHP(), scene->getPartyHP());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(enemy(i)->getHPGauge()->getCountdownLabel()->getValue(), i == 0 ? 2 : i == 1 ? 3 : 1);

    app.tap(kBoard);  // recovery of 600
    app.advance(0.2);
    EXPECT_TRUE(scene->getHPGauge()->getRecoveryLabel()->isVisible());
    app.advance(1.5);
    EXPECT_EQ(scene->getPartyHP(), BattleWidgetsScene::kMaxHP - 3 * 310 + 600);
    EXPECT_FALSE(scene->getHPGauge()->getRecoveryLabel()->isVisible());

    app.back();  // the step before: the strike again
    app.advance(1.5);
    EXPECT_EQ(scene->getPartyHP(), BattleWidgetsScene::kMaxHP - 6 * 310 + 600);
}

// For a person to check by eye: the party panel in its states (ready, counting, blinking, raised
// attack, shaken, the helper, and a panel of blank slots), three enemies with their gauges, state icons
// and the target, the party's gauge with a recovery showing; then one frame of each element's attack
// on one enemy and on all.
TEST_F(BattleWidgetsDemoTest, ScreenshotsOfTheWidgetsAndEachElementsAttacks) {
    ASSERT_NE(scene, nullptr);
    slot(0)->setSkillTurnWithAnimation(0, 0.3f);
    slot(1)->setSkillTurnWithAnimation(2, 0.3f);
    slot(3)->setAttackWithAnimation(999, -1, false);
    slot(5)->setSkillTurnWithAnimation(1, 0.3f);
    scene->getEnemyLayer()->getEnemy(0)->setStateTurn(Fenwaro::Constants::Zelvak::DefenseDown, 2);
    scene->getEnemyLayer()->getEnemy(1)->setStateTurn(Fenwaro::Constants::Zelvak::Poison, 3);
    scene->getEnemyLayer()->getEnemy(2)->setStateTurn(Fenwaro::Constants::Zelvak::DefenseDown, -1);
    scene->getEnemyLayer()->getEnemy(2)->setStateTurn(Fenwaro::Constants::Zelvak::Poison, 1);
    enemy(0)->setHPWithAnimation(300, 0.25f);
    enemy(1)->setHPWithAnimation(1100, 0.25f);
    scene->lockTarget(1);
    scene->enemiesAttack();
    app.advance(1.2);
    scene->recover(400);
    slot(2)->runBlinkAnimation(1.0f);
    slot(4)->runDamageAnimation(2.0f);
    auto* blanks = Q::PartyLayer::createWithPartyZelvakIDs({-1, -1, -1, -1, -1, -1});
    ASSERT_NE(blanks, nullptr);
    blanks->setPosition(360, 480);
    scene->addChild(blanks, 4);
    // Captions in place of the demo's own texts: what each slot and enemy shows.
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<engine::Label*>(child)) child->setVisible(false);
    auto caption = [&](const std::string& text, engine::Vec2 at) {
        auto* label = engine::Label::createWithTTF(text, "fonts/mplus-1c-heavy.ttf", 18);
        label->setPosition(at);
        scene->addChild(label, 4);
    };
    const char* states[] = {"ready", "2 turns", "blink", "attack up", "hit", "helper"};
    for (int i = 0; i < 6; ++i)
        caption(states[i], {120.0f * static_cast<float>(i) + 60, 338});
    caption("blank slots and the helper", {360, 572});
    caption("defence down 2, HP 300", {145, 640});
    caption("poison 3, target", {360, 640});
    caption("defence down, poison 1", {575, 640});
    app.advance(0.35);
    EXPECT_TRUE(slot(0)->getReadyPane()->isVisible());
    EXPECT_TRUE(scene->getHPGauge()->getRecoveryLabel()->isVisible());
    EXPECT_FALSE(app.quadsNamed("icon_poison.png").empty());
    EXPECT_FALSE(app.quadsNamed("icon_guardbreak.png").empty());
    EXPECT_FALSE(app.quadsNamed("item_target_01.png").empty());
    ASSERT_TRUE(app.screenshot(folder() + "/battle_widgets.png"));

    const char* names[] = {"fire", "water", "earth", "light", "darkness"};
    // Each effect some way in, at its busiest (after the 0.25 s flight).
    const double busiest[] = {0.5, 1.0, 0.6, 1.1, 0.65};
    for (int element = 0; element < 5; ++element) {
        for (const bool all : {false, true}) {
            SCOPED_TRACE(std::string(names[element]) + (all ? " all" : " one"));
            TestApp shot;
            auto* fresh = BattleWidgetsScene::create();
            ASSERT_NE(fresh, nullptr);
            engine::Director::getInstance()->runWithScene(fresh);
            shot.advance(1.0);
            const std::size_t before = shot.lastFrame().commands.size();
            fresh->lockTarget(1);
            fresh->playStep(2 * element + (all ? 1 : 0));
            shot.advance(0.25 + (all ? busiest[element] : 0.3));
            EXPECT_GT(shot.lastFrame().commands.size(), before + 2) << "the effect and the numbers are drawn";
            ASSERT_TRUE(shot.screenshot(folder() + "/battle_widgets_" + names[element] +
                                        (all ? "_all" : "_one") + ".png"));
        }
    }
    std::cout << "screenshots in " << folder() << "\n";
}

}  // namespace
