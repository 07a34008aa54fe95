/*
 * Tests the row of enemies as a whole: where each one stands, how slots keep their indices, and
 * how taps, fades and attacks pass through the layer. Each test builds records, makes a layer from
 * them in the running scene, then moves time or taps and reads the enemies back by index. Taps
 * come back through one recorder shared by all layers of a test, so it has to be cleared between
 * checks. The last test writes a picture of a full row.
 */
#include "game/scenes/quest/enemy/EnemyLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Events.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyHPGauge.h"
#include "game/scenes/quest/enemy/EnemyLayerListener.h"
#include "game/scenes/quest/enemy/Target.h"
#include "tests/game/quest/enemy/EnemyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using Constants::Zelvak::DisplaySize;
using Constants::Zelvak::Size140;
using Constants::Zelvak::Size230;
using Constants::Zelvak::Size350;

// Stores the indices in the order they are reported, with repeats, so a tap reported twice for one
// enemy would fail a comparison.
struct Recorder final : EnemyLayerListener {
    std::vector<int> tapped;
    void onEnemyTapped(int index) override { tapped.push_back(index); }
};

class EnemyLayerTest : public enemytest::Fixture {
protected:
    // Returns null when the layer cannot be built, before anything is added to the scene. The
    // layer is centred on x 360 and 720 wide, so x positions inside it equal scene x positions.
    EnemyLayer* makeLayer(const std::vector<const Data::EnemyZelvakInfo*>& enemies) {
        EnemyLayer* layer = EnemyLayer::createWithEnemies({720, 500}, enemies);
        if (!layer) return nullptr;
        layer->setPosition({360, 1000});
        scene->addChild(layer);
        layer->setListener(&recorder);
        return layer;
    }
    // Ids count from 1 and elements cycle through 0 to 4, so a row never holds the elements 5 and
    // 6, which have a test of their own.
    std::vector<const Data::EnemyZelvakInfo*> row(const std::vector<DisplaySize>& sizes) {
        std::vector<const Data::EnemyZelvakInfo*> out;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            out.push_back(
                keep(enemytest::record(static_cast<int>(i) + 1, sizes[i], static_cast<int>(i % 5))));
        return out;
    }
    Recorder recorder;
};

TEST_F(EnemyLayerTest, SharesTheFreeWidthEquallyAroundTheEnemies) {
    struct Case {
        std::vector<DisplaySize> sizes;
        std::vector<float> centres;
    };
    // The gap is (720 - the sum of the sides) / (count + 1), used before, between and after the
    // enemies. Three of 140 leave 300, so the gap is 75 and the centres are 75 + 70 = 145, then
    // 215 further each time. Three of 350 give -330 / 4 = -82.5, so the first centre is -82.5 +
    // 175 = 92.5.
    const std::vector<Case> cases = {
        {{Size230}, {360}},
        {{Size140, Size140, Size140}, {145, 360, 575}},
        {{Size140, Size350}, {(720 - 490) / 3.0f + 70, 2 * (720 - 490) / 3.0f + 140 + 175}},
        // More picture than width: a negative gap, the enemies overlap evenly.
        {{Size350, Size350, Size350}, {92.5f, 360, 627.5f}},
    };
    for (const Case& c : cases) {
        EnemyLayer* layer = makeLayer(row(c.sizes));
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getEnemyCount(), static_cast<int>(c.centres.size()));
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            Enemy* enemy = layer->getEnemy(static_cast<int>(i));
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(layer->getChildByTag(EnemyLayer::kEnemyTagBase + static_cast<int>(i)), enemy);
            EXPECT_FLOAT_EQ(enemy->getPosition().x, c.centres[i])
                << "enemy " << i << " of " << c.sizes.size();
            // An enemy is 46 taller than its side, the height of its gauge. Half of the whole
            // height puts its lower edge on the bottom of the layer, so enemies of different sizes
            // share one ground line.
            EXPECT_FLOAT_EQ(enemy->getPosition().y, (enemy->getSide() + 46) / 2);
        }
        // The scene would otherwise keep this row beside the one of the next case.
        layer->removeFromParent();
    }
}

TEST_F(EnemyLayerTest, ResetReplacesTheEnemiesAndKeepsThemTransparentUntilShown) {
    EnemyLayer* layer = makeLayer(row({Size140, Size140}));
    ASSERT_NE(layer, nullptr);
    layer->resetEnemies(row({Size230}));
    ASSERT_EQ(layer->getEnemyCount(), 1);
    // The enemy count alone would not show whether the two old enemies are still attached, so the
    // children are counted too.
    EXPECT_EQ(layer->getChildren().size(), 1u);
    Enemy* enemy = layer->getEnemy(0);
    EXPECT_EQ(enemy->getOpacity(), 0);
    EXPECT_EQ(enemy->getFrontPicture()->getOpacity(), 0);
    layer->showEnemies(0.75f);
    // Just past the 0.75 s fade, so the last step of it has run.
    app.advance(0.8);
    EXPECT_EQ(enemy->getOpacity(), 255);
    EXPECT_EQ(enemy->getHPGauge()->getCountdownLabel()->getOpacity(), 255);
    // Index 1 was valid before the reset. Indices past the end and negative ones give null, so
    // callers can ask without checking the count.
    EXPECT_EQ(layer->getEnemy(1), nullptr);
    EXPECT_EQ(layer->getEnemy(-1), nullptr);
}

// An enemy that cannot be built keeps its slot: the others keep the indices of the battle's statuses.
TEST_F(EnemyLayerTest, AnEnemyThatCannotBeBuiltKeepsTheIndicesOfTheOthers) {
    const Data::EnemyZelvakInfo* first = keep(enemytest::record(11, Size140));
    const Data::EnemyZelvakInfo* third = keep(enemytest::record(33, Size140));
    EnemyLayer* layer = makeLayer({first, nullptr, third});
    ASSERT_NE(layer, nullptr);
    // The count is of slots, not of enemies built: the null record in the middle is included, and
    // getEnemy can be null below the count.
    ASSERT_EQ(layer->getEnemyCount(), 3);
    EXPECT_EQ(layer->getEnemy(0)->getZelvakId(), 11);
    EXPECT_EQ(layer->getEnemy(1), nullptr);
    ASSERT_NE(layer->getEnemy(2), nullptr);
    EXPECT_EQ(layer->getEnemy(2)->getZelvakId(), 33);
    EXPECT_EQ(layer->getChildByTag(EnemyLayer::kEnemyTagBase + 2), layer->getEnemy(2));
    EXPECT_EQ(layer->getChildByTag(EnemyLayer::kEnemyTagBase + 1), nullptr);

    app.tap(engine::testing::TestApp::centerOf(layer->getEnemy(2)));
    // The third enemy reports 2 although it is only the second one built. Closing the gap would
    // report 1 and point the battle at the wrong status.
    EXPECT_EQ(recorder.tapped, std::vector<int>{2});
}

// Elements without pictures of their own still get a gauge and a countdown icon.
TEST_F(EnemyLayerTest, ElementsFiveAndSixBuildWithNeutralPictures) {
    for (int element : {5, 6}) {
        EnemyLayer* layer = makeLayer({keep(enemytest::record(1, Size230, element))});
        ASSERT_NE(layer->getEnemy(0), nullptr) << element;
        EXPECT_EQ(layer->getEnemy(0)->getHPGauge()->getElement(), element);
        // Elements 5 and 6 share one neutral icon, while the gauge still remembers which of them
        // it was given.
        EXPECT_EQ(EnemyHPGauge::countdownIconFrameName(element), "gauge_turn_enemy_none.png");
        layer->removeFromParent();
    }
    EXPECT_EQ(EnemyHPGauge::frontBarName(2), "gauge_puzzle_ground_01");
    EXPECT_EQ(EnemyHPGauge::backBarName(3), "gauge_puzzle_shine_02");
    EXPECT_EQ(EnemyHPGauge::countdownIconFrameName(4), "gauge_turn_enemy_dark.png");
}

// Taps are never claimed: every enemy under the point hears of it, and so does the board below.
TEST_F(EnemyLayerTest, TapsReachEveryOverlappingEnemyAndTheBoardBelow) {
    EnemyLayer* layer = makeLayer(row({Size350, Size350, Size350}));
    ASSERT_NE(layer, nullptr);
    int boardTouches = 0;
    engine::Node* board = engine::Node::create();
    // Placed behind the layer, so the enemies' listeners come first. A touch claimed by an enemy
    // would not get here and boardTouches would stay the same.
    scene->addChild(board, -1);
    engine::EventListenerTouchOneByOne* boardListener = engine::EventListenerTouchOneByOne::create();
    boardListener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++boardTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        boardListener, board);
    app.step();

    struct Case {
        float x;
        std::vector<int> enemies;
    };
    // Enemy 0 spans 0-267.5 of the layer, enemy 1 185-535, enemy 2 452.5-802.5; the layer starts at 0.
    for (const Case& c :
         std::vector<Case>{{100, {0}}, {220, {0, 1}}, {360, {1}}, {500, {1, 2}}, {700, {2}}}) {
        recorder.tapped.clear();
        const int before = boardTouches;
        app.tap({c.x, 1000});
        // The order in which overlapping enemies hear of a tap is not part of the rule, so it is
        // sorted away. At x 220 enemies 0 and 1 both lie under the point, in either order.
        std::vector<int> sorted = recorder.tapped;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.enemies) << "x " << c.x;
        EXPECT_EQ(boardTouches, before + 1) << "x " << c.x;
    }
    recorder.tapped.clear();
    app.tap({360, 1260});  // above the row
    EXPECT_TRUE(recorder.tapped.empty());
    layer->setListener(nullptr);
    app.tap({360, 1000});
    EXPECT_TRUE(recorder.tapped.empty());
    // With no listener and no enemy the call has nothing to report; the test only asks that it
    // returns.
    layer->onEnemyTapped(nullptr);
}

// The attack's hit callback runs also for an empty slot, so the battle never waits forever.
TEST_F(EnemyLayerTest, AttackCallbackRunsAlsoForAnEmptySlot) {
    EnemyLayer* layer = makeLayer({keep(enemytest::record(1, Size140)), nullptr});
    // A built enemy, a slot whose enemy is null and an index outside the row must all behave
    // alike.
    for (int index : {0, 1, 7}) {
        std::vector<float> calls;
        layer->startAttackAnimation(index, 0.15f, [&](float rest) { calls.push_back(rest); });
        // Of the 0.15 s, the callback is told that 0.06 s remain, which puts the hit at 0.09 s. So
        // 0.08 s is still too early and 0.18 s is past it. The empty slots must keep this delay
        // too, not call back at once.
        app.advance(0.08);
        EXPECT_TRUE(calls.empty()) << index;
        app.advance(0.1);
        ASSERT_EQ(calls.size(), 1u) << index;
        EXPECT_FLOAT_EQ(calls[0], 0.06f);
    }
}

// Three enemies with gauges, state icons and the target marker, for a person to check by eye.
TEST_F(EnemyLayerTest, ScreenshotOfThreeEnemies) {
    std::vector<const Data::EnemyZelvakInfo*> enemies = {keep(enemytest::record(1, Size140, 0, 1200, 2)),
                                                         keep(enemytest::record(2, Size230, 1, 3000, 4, 1)),
                                                         keep(enemytest::record(3, Size140, 4, 800, 1))};
    EnemyLayer* layer = makeLayer(enemies);
    ASSERT_NE(layer, nullptr);
    layer->showEnemies(0.1f);
    app.advance(0.2);
    layer->getEnemy(0)->setHPWithAnimation(500, 0.25f);
    layer->getEnemy(0)->setStateTurn(Constants::Zelvak::DefenseDown, 2);
    layer->getEnemy(1)->setStateTurn(Constants::Zelvak::Poison, 3);
    // Minus one turn shows the icon without a number, so the picture holds both forms of the state
    // icon.
    layer->getEnemy(2)->setStateTurn(Constants::Zelvak::DefenseDown, -1);
    layer->getEnemy(2)->setStateTurn(Constants::Zelvak::Poison, 1);
    Target* target = Target::create();
    scene->addChild(target);
    // The target is a child of the scene, not of the enemy, so the picture's anchor point is
    // converted out of the picture's own space first.
    target->setPosition(layer->getEnemy(1)->getFrontPicture()->convertToWorldSpace(
        layer->getEnemy(1)->getFrontPicture()->getAnchorPointInPoints()));
    target->show(0.25f);
    // Longer than the 0.25 s of the HP change and of the target's entrance, so the picture shows
    // both at rest.
    app.advance(0.5);
    EXPECT_TRUE(layer->getEnemy(1)->getPoisonIcon().icon->isVisible());
    EXPECT_FALSE(app.quadsNamed("gauge_puzzle_fire_01.png").empty());
    EXPECT_FALSE(app.quadsNamed("gauge_turn_enemy_dark.png").empty());
    EXPECT_FALSE(app.quadsNamed("item_target_02.png").empty());

    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = dir ? dir : ::testing::TempDir();
    ASSERT_TRUE(app.screenshot(folder + "/enemy_row.png"));
    std::cout << "screenshot in " << folder << "/enemy_row.png\n";
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
