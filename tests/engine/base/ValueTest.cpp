/*
 * Checks a variant-like value type that can hold nothing, a number, a boolean, a string, a list or
 * one of two kinds of map. The tests cover which kind each constructor picks, how copies and moves
 * treat nested contents, how reads convert between kinds, and what lookups return when there is
 * nothing to find. Reading with the wrong kind is expected to give a defined fallback instead of
 * an error, while mutable container access changes the value's kind.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

TEST(ValueTest, EachConstructorMakesItsKind) {
    struct Case {
        Value value;
        Value::Type type;
    };
    const Case cases[] = {
        {Value(), Value::Type::None},
        {Value(static_cast<unsigned char>(200)), Value::Type::Byte},
        {Value(-5), Value::Type::Integer},
        {Value(1.5f), Value::Type::Float},
        {Value(2.5), Value::Type::Double},
        {Value(true), Value::Type::Boolean},
        // A string literal must not decay to a pointer and become a boolean.
        {Value("text"), Value::Type::String},
        {Value(std::string("text")), Value::Type::String},
        {Value(ValueVector{Value(1)}), Value::Type::Vector},
        {Value(ValueMap{{"a", Value(1)}}), Value::Type::Map},
        {Value(ValueMapIntKey{{7, Value(1)}}), Value::Type::IntKeyMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::valueTypeName(c.type));
        EXPECT_EQ(c.value.getType(), c.type);
        // Sends each kind through the copy constructor and through equality, so a kind that either
        // of them fails to handle shows up here.
        EXPECT_EQ(Value(c.value), c.value);
    }
    EXPECT_EQ(Value("text").asString(), "text");
}

TEST(ValueTest, CopiesAreDeepAndIndependent) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}, {"n", Value(3)}});
    Value copy = original;

    copy.asValueMap()["n"] = Value(4);
    // Changes a nested vector and not just the top level. A copy that shared its nested containers
    // would show three elements in the original.
    copy.asValueMap()["list"].asValueVector().push_back(Value(false));

    EXPECT_EQ(original["n"], Value(3));
    EXPECT_EQ(original["list"].asValueVector().size(), 2u);
    EXPECT_EQ(copy["list"].asValueVector().size(), 3u);
}

TEST(ValueTest, MovingHandsOverContentsWithoutCopying) {
    Value source(ValueVector(1000, Value("payload that is longer than the small-string buffer")));
    // The address of the vector object itself. Finding it unchanged after the move shows that the
    // container changed owner without being rebuilt.
    const ValueVector* storage = &source.asValueVector();

    Value target = std::move(source);

    EXPECT_EQ(&target.asValueVector(), storage);
    EXPECT_TRUE(source.isNull());  // NOLINT(bugprone-use-after-move): moved-from is defined as null

    Value text("a string long enough to live on the heap, not in place");
    // This works only for a string on the heap, whose buffer can be handed over. A short one
    // stored in place would end up at a new address.
    const char* chars = text.asString().data();
    Value moved(std::move(text));
    EXPECT_EQ(moved.asString().data(), chars);
}

TEST(ValueTest, AssigningFromOwnElementIsSafe) {
    Value v(ValueVector{Value(ValueMap{{"k", Value("inner")}}), Value(2)});
    // The source lives inside the vector that this assignment replaces, so the element has to be
    // taken out before the old contents are destroyed. The moving assignment below carries the
    // same risk.
    v = v.asValueVector()[0];
    EXPECT_EQ(v["k"].asString(), "inner");

    Value w(ValueVector{Value("only")});
    w = std::move(w.asValueVector()[0]);
    EXPECT_EQ(w.asString(), "only");
}

TEST(ValueTest, NumericReadsConvertSafely) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value value;
        int asInt;
        unsigned char asByte;
    };
    // Fractions are cut towards zero, values beyond the target range stop at its nearest end, and
    // NaN reads as 0. So 300 as a byte is 255, not the 44 that wrapping would give, and -3.9 is -3
    // as an int but 0 as a byte. Strings are not parsed. The range must be checked before casting,
    // since an out-of-range floating-point to integer cast is undefined.
    const Case cases[] = {
        {Value(3.9), 3, 3},
        {Value(-3.9), -3, 0},
        {Value(1e300), INT_MAX, 255},
        {Value(-1e300), INT_MIN, 0},
        {Value(nan), 0, 0},
        {Value(std::numeric_limits<float>::infinity()), INT_MAX, 255},
        {Value(300), 300, 255},
        {Value(static_cast<unsigned char>(200)), 200, 200},
        {Value(true), 1, 1},
        {Value("12"), 0, 0},
        {Value(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asByte(), c.asByte);
    }
    // Going to float there is no stop at the largest value: 1e300 becomes infinity.
    EXPECT_TRUE(std::isinf(Value(1e300).asFloat()));
    EXPECT_FLOAT_EQ(Value(0.25).asFloat(), 0.25f);
    EXPECT_TRUE(Value(0.5).asBool());
    // The text is not interpreted, so even "true" reads as false.
    EXPECT_FALSE(Value("true").asBool());
}

TEST(ValueTest, LookupsOnMissingKeysAndOtherKindsGiveNull) {
    Value map(ValueMap{{"present", Value(1)}});
    EXPECT_EQ(map["present"], Value(1));
    EXPECT_TRUE(map["absent"].isNull());
    // Coming after the subscript above, this also shows that reading an absent key did not insert
    // it.
    EXPECT_EQ(map.find("absent"), nullptr);
    EXPECT_TRUE(Value(5)["present"].isNull());
    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

TEST(ValueTest, EqualityComparesKindAndContents) {
    // Equality does not convert between number kinds, so an integer 1 differs from a double 1.0,
    // and a null differs from 0.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value(ValueMap{{"a", Value(ValueVector{Value(1)})}}),
              Value(ValueMap{{"a", Value(ValueVector{Value(1)})}}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMapIntKey{{1, Value(1)}}));
}

TEST(ValueTest, MutableContainerAccessTurnsOtherKindsIntoEmptyContainers) {
    Value v(42);
    // The 42 is discarded here: the value becomes an empty map before "k" is added.
    v.asValueMap()["k"] = Value("x");
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_EQ(v["k"].asString(), "x");
}

TEST(ValueTest, DescriptionIsStable) {
    Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value(true), Value()})}, {"a", Value("q\"")}});
    // Keys appear in insertion order, so "b" comes before "a". There are no spaces, and the quote
    // inside the string is escaped.
    EXPECT_EQ(v.getDescription(), R"({"a":"q\"","b":[1,true,null]})");
}

}  // namespace
