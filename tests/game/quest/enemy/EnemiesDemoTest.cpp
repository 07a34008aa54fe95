#include <gtest/gtest.h>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"

namespace Fenwaro::Scenes::Quest {
namespace {

template <class T>
T* findChild(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// The demo played through by taps: the target follows the tapped enemy, every step runs, and the
// wave after the last step has three fresh enemies.
TEST(EnemiesDemoTest, TapsLockTheTargetAndStepThroughTheBattle) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("enemies");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(1.0);
    EnemyLayer* layer = findChild<EnemyLayer>(scene);
    Target* target = findChild<Target>(scene);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(layer->getEnemyCount(), 3);

    app.tap(engine::testing::TestApp::centerOf(layer->getEnemy(1)));
    app.advance(0.3);
    EXPECT_TRUE(target->isVisible());
    Enemy* first = layer->getEnemy(0);
    for (int i = 0; i < 8; ++i) {
        app.tap({360, 200});
        app.advance(1.0);
    }
    EXPECT_NE(layer->getEnemy(0), first);
    EXPECT_EQ(layer->getEnemyCount(), 3);
    EXPECT_FALSE(target->isVisible());
    app.back();
    app.advance(0.5);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
