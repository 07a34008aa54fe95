#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Rect;

AffineTransform rotation90() {
    return {0, 1, -1, 0, 0, 0};  // (x, y) -> (-y, x)
}

TEST(GeometryTest, TransformedRectangleBoundsHoldEveryCorner) {
    struct Case {
        const char* what;
        AffineTransform t;
        Rect in;
        Rect expected;
    };
    const Case cases[] = {
        {"identity", AffineTransform::identity(), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4)},
        {"translation", {1, 0, 0, 1, 10, -5}, Rect(0, 0, 2, 2), Rect(10, -5, 2, 2)},
        {"mirror", {-2, 0, 0, 1, 0, 0}, Rect(1, 0, 3, 1), Rect(-8, 0, 6, 1)},
        {"quarter turn", rotation90(), Rect(0, 0, 4, 2), Rect(-2, 0, 2, 4)},
        {"quarter turn after moving", AffineTransform{1, 0, 0, 1, 100, 0} * rotation90(), Rect(1, 1, 1, 1),
         Rect(98, 1, 1, 1)},
        {"empty", {3, 0, 0, 3, 1, 1}, Rect(2, 2, 0, 0), Rect(7, 7, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.t.applyToRect(c.in), c.expected);
    }
}

}  // namespace
