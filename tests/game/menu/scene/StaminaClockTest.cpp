// The stamina shown in the menu's status bar for stored stamina, maximum and time left to full.
#include <gtest/gtest.h>

#include "game/scenes/menu/scene/StaminaClock.h"

namespace {

using Fenwaro::Scenes::Menu::computeStaminaClock;

TEST(StaminaClockTest, ShowsThePointsRecoveredAndTheTimeToTheNext) {
    const struct {
        int stored, maximum;
        long long secondsToFull;
        int stamina, minutes, seconds;
    } cases[] = {
        {10, 20, 301, 18, 0, 1},    {10, 20, 300, 19, 5, 0},  // a whole point still to come, not two
        {10, 20, 1, 19, 0, 1},      {10, 20, 600, 18, 5, 0},
        {10, 20, 899, 17, 4, 59},   {20, 20, 500, 20, 0, 0},  // full while the server's clock still runs
        {25, 20, 500, 25, 0, 0},                              // above the maximum (a bought recovery) stays
        {5, 20, 0, 20, 0, 0},                                 // the full-recovery time has come
        {5, 20, -3600, 20, 0, 0},   {25, 20, -1, 25, 0, 0},
        {0, 20, 300 * 25, 0, 5, 0},  // a clock far behind never shows less than nothing
        {0, 20, 300 * 20, 0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.stored << "/" << c.maximum << " with " << c.secondsToFull << " s");
        const auto clock = computeStaminaClock(c.stored, c.maximum, c.secondsToFull);
        EXPECT_EQ(clock.stamina, c.stamina);
        EXPECT_EQ(clock.minutes, c.minutes);
        EXPECT_EQ(clock.seconds, c.seconds);
    }
}

}  // namespace
