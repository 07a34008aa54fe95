#include "game/scenes/quest/enemy/Target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "tests/game/quest/enemy/EnemyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using TargetTest = enemytest::Fixture;

TEST_F(TargetTest, StartsHiddenWithRaysSpreadAlongTheRing) {
    Target* target = Target::create();
    ASSERT_NE(target, nullptr);
    scene->addChild(target);
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(target->getContentSize(), engine::Size(146, 146));
    ASSERT_EQ(target->getRays().size(), 8u);
    // After a full loop every ray is on its way, each an eighth of the loop behind the one before.
    app.advance(5.0);
    for (const auto& ray : target->getRays()) {
        const engine::Vec2 p = ray->getPosition();
        EXPECT_NEAR(std::hypot(p.x - 73, p.y - 73), 73, 25);
    }
    EXPECT_NE(target->getRays()[0]->getPosition(), target->getRays()[4]->getPosition());
}

TEST_F(TargetTest, ShowFadesToPartOpacityAndHideHidesAfterTheFade) {
    Target* target = Target::create();
    scene->addChild(target);
    target->show(0.25f);
    EXPECT_TRUE(target->isVisible());
    app.advance(0.3);
    EXPECT_EQ(target->getOpacity(), Target::kShownOpacity);
    EXPECT_EQ(target->getRays()[3]->getOpacity(), Target::kShownOpacity);
    target->hide(0.25f);
    app.advance(0.3);
    EXPECT_TRUE(target->isVisible());  // the fade calls back 0.25 s after it ends
    app.advance(0.3);
    EXPECT_FALSE(target->isVisible());
    target->show(0.25f);
    target->hide(0);
    EXPECT_FALSE(target->isVisible());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
