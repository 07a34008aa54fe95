/*
 * Builds node movements as sequences of relative moves whose offsets cancel out, so no start
 * position has to be stored. The X and Y variants forward to the general offset function, and the
 * vibration chains many small jumps of its own. Times pass through nonNegative before they reach
 * an action. The functions only build and return actions; running them is up to the caller.
 */
#include "keltra/ui/Animation.h"

#include <climits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "keltra/services/RandomUtils.h"

namespace Keltra::Animation {

namespace {

constexpr double kVibrationStepSeconds = 0.033;
// Far more than any shake needs; keeps a wild count from building millions of actions.
constexpr int kMaxVibrationSteps = 100000;

float nonNegative(float v) {
    return v > 0 ? v : 0;  // NaN counts as 0 too
}

// Negating INT_MIN overflows an int, so it becomes INT_MAX instead.
int negated(int v) {
    return v == INT_MIN ? INT_MAX : -v;
}

}  // namespace

engine::Action* createChangePosDelayMoveToOriginalPos(const engine::Vec2& offset, float delay,
                                                      float duration) {
    // The zero-duration move is the jump. With offset (12, 0), delay 0.5 and duration 0.2, the
    // node jumps 12 right, rests half a second and slides back in 0.2 seconds.
    return engine::Sequence::create({engine::MoveBy::create(0, offset),
                                     engine::DelayTime::create(nonNegative(delay)),
                                     engine::MoveBy::create(nonNegative(duration), -offset)});
}

engine::Action* createChangePosXDelayMoveToOriginalPos(float offsetX, float delay, float duration) {
    return createChangePosDelayMoveToOriginalPos(engine::Vec2(offsetX, 0), delay, duration);
}

engine::Action* createChangePosYDelayMoveToOriginalPos(float offsetY, float delay, float duration) {
    return createChangePosDelayMoveToOriginalPos(engine::Vec2(0, offsetY), delay, duration);
}

engine::Action* createVibration(int xRange, int yRange, float duration, int count) {
    duration = nonNegative(duration);
    if (count <= 0) {
        // Truncated, about one step per frame at 30 frames per second.
        const double steps = static_cast<double>(duration) / kVibrationStepSeconds;
        // Compared as a double before the cast, since a huge or infinite step count does not fit
        // an int. A duration of 0.5 gives 15.15, so 15 steps; 0.02 gives none.
        count = steps < kMaxVibrationSteps ? static_cast<int>(steps) : kMaxVibrationSteps;
    }
    if (count > kMaxVibrationSteps) {
        engine::logOnce(engine::LogLevel::Warning, "vibration-steps",
                        "Animation: a vibration of " + std::to_string(count) + " steps was cut to " +
                            std::to_string(kMaxVibrationSteps));
        count = kMaxVibrationSteps;
    }
    // The steps share the whole duration, so truncating the count does not shorten the shake: 15
    // steps over 0.5 seconds last about 0.033 each. The test avoids dividing by zero.
    const float step = count > 0 ? duration / static_cast<float>(count) : duration;

    std::vector<engine::Action*> actions;
    actions.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        // Offsets are drawn while the action is built, not while it runs, so repeating the same
        // action repeats the same shake.
        const auto dx = static_cast<float>(getRandInt(negated(xRange), xRange));
        const auto dy = static_cast<float>(getRandInt(negated(yRange), yRange));
        actions.push_back(engine::MoveBy::create(step, engine::Vec2(dx, dy)));
        // Undoing each move exactly keeps the random offsets from adding up and carrying the node
        // away.
        actions.push_back(engine::MoveBy::create(0, engine::Vec2(-dx, -dy)));
    }
    // With no steps, a zero delay keeps the sequence from being empty, and the action ends at
    // once.
    if (actions.empty()) actions.push_back(engine::DelayTime::create(0));
    return engine::Sequence::create(actions);
}

}  // namespace Keltra::Animation
