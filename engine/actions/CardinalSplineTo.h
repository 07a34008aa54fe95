#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves a node along a cardinal spline through absolute points, each segment taking an equal share of
// the duration; the end points are doubled so the curve starts and ends on them. Tension 0 is a
// Catmull-Rom curve; negative tension swings wider. Fewer than two points hold the node on the one
// point there is (or leave it where it is).
class CardinalSplineTo final : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, std::vector<Vec2> points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::vector<Vec2>& getPoints() const { return mPoints; }
    float getTension() const { return mTension; }
    // The curve's point at progress t in [0, 1].
    static Vec2 pointAt(const std::vector<Vec2>& points, float tension, float t);

private:
    CardinalSplineTo(double duration, std::vector<Vec2> points, float tension)
        : ActionInterval(duration), mPoints(std::move(points)), mTension(tension) {}
    std::vector<Vec2> mPoints;
    float mTension = 0;
};

}  // namespace engine
