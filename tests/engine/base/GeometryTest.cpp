/*
 * Checks that transforming a rectangle gives the axis-aligned box around its transformed corners,
 * and that engine values print readably in failure messages. The rectangle cases are table-driven,
 * with each label traced on failure.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/base/Value.h"

namespace {

using engine::AffineTransform;
using engine::Rect;

// The fields are a, b, c, d, tx, ty, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. Here (4, 2)
// becomes (-2, 4).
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
    // In the mirror case x runs from 1 to 4, and times -2 gives -8 to -2, so the origin becomes
    // the former right edge and the width stays positive. A product applies its right operand
    // first: the unit square at (1, 1) turns to x -2..-1, then moves by 100 to x 98..99.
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

namespace {

// A failing comparison of engine values prints the values (the shared printers reach every test).
TEST(GeometryTest, EngineValuesPrintReadablyInFailures) {
    EXPECT_EQ(testing::PrintToString(engine::Vec2(3, 4.5f)), "Vec2(3, 4.5)");
    EXPECT_EQ(testing::PrintToString(engine::Size(10, 20)), "Size(10, 20)");
    EXPECT_EQ(testing::PrintToString(Rect(1, 2, 3, 4)), "Rect(1, 2, 3, 4)");
    EXPECT_EQ(testing::PrintToString(engine::Color4B(1, 2, 3, 4)), "Color4B(1, 2, 3, 4)");
    // Compared with getDescription() instead of fixed text, so the printer only has to agree with
    // the value's own description.
    EXPECT_EQ(testing::PrintToString(engine::Value(7)), engine::Value(7).getDescription());
}

}  // namespace
