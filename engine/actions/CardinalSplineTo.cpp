/*
 * Turns progress into a position on a curve and writes it to the node. Starting the action puts
 * the node on the first point; after that each update passes its progress to the static pointAt,
 * which picks a segment and blends the four points around it.
 */
#include "engine/actions/CardinalSplineTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

CardinalSplineTo* CardinalSplineTo::create(float duration, std::vector<Vec2> points, float tension) {
    auto* action = new CardinalSplineTo(duration, std::move(points), tension);
    action->autorelease();
    return action;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!mPoints.empty() && target) target->setPosition(mPoints.front());
}

void CardinalSplineTo::update(float t) {
    if (mTarget && !mPoints.empty()) mTarget->setPosition(pointAt(mPoints, mTension, t));
}

Vec2 CardinalSplineTo::pointAt(const std::vector<Vec2>& points, float tension, float t) {
    if (points.empty()) return {};
    const int n = static_cast<int>(points.size());
    if (n == 1) return points.front();
    const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // At t = 1 the cap keeps the last segment: 4 points give along 3, segment 2 and u 1, which
    // lands exactly on the last point.
    const int segment = std::min(static_cast<int>(along), n - 2);
    const float u = along - static_cast<float>(segment);
    // Clamping the index repeats an end point where a neighbour is lacking.
    const auto at = [&](int i) { return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
    const Vec2 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    // Hermite basis with tangents s * (next - previous), s = (1 - tension) / 2.
    const float s = (1 - tension) / 2;
    const float u2 = u * u, u3 = u2 * u;
    const float b0 = -s * u3 + 2 * s * u2 - s * u;
    const float b1 = (2 - s) * u3 + (s - 3) * u2 + 1;
    const float b2 = (s - 2) * u3 + (3 - 2 * s) * u2 + s * u;
    const float b3 = s * u3 - s * u2;
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

}  // namespace engine
