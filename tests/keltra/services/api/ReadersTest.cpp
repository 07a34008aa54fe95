/*
 * Checks how loosely typed server data becomes ints, floats, strings and containers: a value of
 * the expected kind is returned, anything else gives the caller's default or an empty container.
 * The ValueHelper tests build a ValueMap in memory and, where drift matters, capture the log and
 * count the reports. The RapidjsonHelper tests parse literal JSON instead. What has been reported
 * is remembered between calls, so a test that counts log lines needs keys that no earlier test
 * misread in the same way.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "keltra/services/RapidjsonHelper.h"
#include "keltra/services/ValueHelper.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Keltra::RapidjsonHelper;
using Keltra::ValueHelper;

// A server field of another kind than the client reads is logged once per key and kind, with the key
// and both kinds but never the value; absent and null fields are not drift.
TEST(ValueHelperTest, AFieldOfTheWrongKindIsLoggedOncePerKeyAndKind) {
    fwtest::LogCapture log;
    const ValueMap map{
        {"user_id", Value("s3cr3t-77")}, {"name", Value(5)}, {"flag", Value(1)}, {"list", Value(ValueMap{})},
        {"info", Value(ValueVector{})},  {"gone", Value()},  {"ok", Value(3)}};
    // The second round repeats each read. The results must not change, and the drifts already
    // reported in the first round must add no further lines.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ValueHelper::getInt(map, "user_id", -1), -1);
        EXPECT_EQ(ValueHelper::getString(map, "name", "d"), "d");
        EXPECT_FALSE(ValueHelper::getBool(map, "flag", false));
        EXPECT_TRUE(ValueHelper::getVector(map, "list").empty());
        EXPECT_TRUE(ValueHelper::getMap(map, "info").empty());
        // Null and absent both take the default 4 silently, so neither counts towards the five
        // lines expected below.
        EXPECT_EQ(ValueHelper::getInt(map, "gone", 4), 4);
        EXPECT_EQ(ValueHelper::getInt(map, "missing", 4), 4);
        EXPECT_EQ(ValueHelper::getInt(map, "ok", 0), 3);
    }
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.count("\"user_id\" is of type string, read as number"), 1);
    EXPECT_EQ(log.count("\"name\" is of type integer, read as string"), 1);
    EXPECT_EQ(log.count("\"flag\" is of type integer, read as boolean"), 1);
    EXPECT_EQ(log.count("\"list\" is of type map, read as vector"), 1);
    EXPECT_EQ(log.count("\"info\" is of type vector, read as map"), 1);
    EXPECT_TRUE(log.never("s3cr3t"));

    // Another kind under the same key is another drift.
    EXPECT_EQ(ValueHelper::getInt(ValueMap{{"user_id", Value(ValueVector{})}}, "user_id", -1), -1);
    EXPECT_EQ(log.count("\"user_id\" is of type vector, read as number"), 1);
}

// The peek readers hand out the container inside the map itself; other kinds read as empty, logged
// as the copying readers log them.
TEST(ValueHelperTest, PeekReadsTheContainerInPlace) {
    fwtest::LogCapture log;
    const ValueMap map{{"peek_m", Value(ValueMap{{"a", Value(1)}})},
                       {"peek_v", Value(ValueVector{Value(1), Value(2)})},
                       {"peek_s", Value("x")},
                       {"peek_null", Value()}};
    // Comparing addresses proves that nothing was copied. The reference points into the map, so it
    // is good only as long as the map lives unchanged.
    EXPECT_EQ(&ValueHelper::peekMap(map, "peek_m"), &map.find("peek_m")->second.asValueMap());
    EXPECT_EQ(&ValueHelper::peekVector(map, "peek_v"), &map.find("peek_v")->second.asValueVector());
    EXPECT_EQ(ValueHelper::peekVector(map, "peek_v").size(), 2u);
    // There is no container to point at here, yet the caller still gets a reference to an empty
    // one and needs no null check.
    EXPECT_TRUE(ValueHelper::peekMap(map, "peek_s").empty());
    EXPECT_TRUE(ValueHelper::peekMap(map, "peek_v").empty());
    EXPECT_TRUE(ValueHelper::peekVector(map, "peek_m").empty());
    EXPECT_TRUE(ValueHelper::peekVector(map, "peek_null").empty());
    EXPECT_TRUE(ValueHelper::peekMap(map, "missing").empty());
    EXPECT_EQ(log.count("\"peek_s\" is of type string, read as map"), 1);
    EXPECT_EQ(log.count("\"peek_m\" is of type map, read as vector"), 1);
    // The three lines are peek_s and peek_v read as maps and peek_m read as a vector; the null and
    // the missing key add none.
    EXPECT_EQ(log.lines.size(), 3u);
}

// Sends each value through getInt, which looks it up by key, and through toInt, which takes it
// directly, so the two must convert alike. No case converts to -1 by itself, so a -1 in the table
// means the default was used.
TEST(ValueHelperTest, GetIntAcceptsNumbersAndBooleansOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Value value;
        int expected;
    };
    // Casting NaN or a double outside the int range to int is undefined in C++, so such values
    // must be caught before the cast. 1e300 is clamped to INT_MAX, while NaN has no nearest int
    // and takes the default.
    const Case cases[] = {
        {"integer", Value(42), 42},
        {"double truncated", Value(3.9), 3},
        {"negative double towards zero", Value(-3.9), -3},
        {"float truncated", Value(7.75f), 7},
        {"true", Value(true), 1},
        {"false", Value(false), 0},
        {"digit string", Value("7"), -1},
        {"null", Value(), -1},
        {"map", Value(ValueMap{}), -1},
        {"huge double saturates", Value(1e300), INT_MAX},
        {"huge negative double saturates", Value(-1e300), INT_MIN},
        {"NaN", Value(nan), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueMap map{{"k", c.value}};
        EXPECT_EQ(ValueHelper::getInt(map, "k", -1), c.expected);
        EXPECT_EQ(ValueHelper::toInt(c.value, -1), c.expected);
    }
    EXPECT_EQ(ValueHelper::getInt(ValueMap{}, "k", 9), 9);
}

// Where getInt turns true into 1, these readers convert nothing: an integer 1 is no boolean and a
// number is no string.
TEST(ValueHelperTest, OtherReadersTakeOnlyTheirOwnKind) {
    const ValueMap map{
        {"flag", Value(true)},
        {"one", Value(1)},
        {"name", Value("zelvak")},
        {"number", Value(5)},
        {"inner", Value(ValueMap{{"a", Value(1)}})},
        {"list", Value(ValueVector{Value(1), Value(2)})},
    };
    EXPECT_TRUE(ValueHelper::getBool(map, "flag", false));
    EXPECT_FALSE(ValueHelper::getBool(map, "one", false)) << "an integer 1 is not a boolean";
    EXPECT_TRUE(ValueHelper::getBool(map, "missing", true));

    EXPECT_EQ(ValueHelper::getString(map, "name", "-"), "zelvak");
    EXPECT_EQ(ValueHelper::getString(map, "number", "-"), "-");
    EXPECT_EQ(ValueHelper::getString(map, "missing", "-"), "-");

    // The parentheses around the map keep the comma in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ValueHelper::getMap(map, "inner"), (ValueMap{{"a", Value(1)}}));
    EXPECT_TRUE(ValueHelper::getMap(map, "list").empty());
    EXPECT_EQ(ValueHelper::getVector(map, "list").size(), 2u);
    EXPECT_TRUE(ValueHelper::getVector(map, "inner").empty());

    // The fallback is neither empty nor equal to the inner map, so a returned fallback can't be
    // confused with either.
    const ValueMap fallback{{"f", Value(0)}};
    EXPECT_EQ(ValueHelper::toMap(map.at("inner"), fallback), (ValueMap{{"a", Value(1)}}));
    EXPECT_EQ(ValueHelper::toMap(Value(3), fallback), fallback);
    EXPECT_EQ(ValueHelper::toMap(Value(), fallback), fallback);
}

TEST(RapidjsonHelperTest, TypedMembersWithDefaults) {
    rapidjson::Document doc;
    doc.Parse(R"({"i": 12, "neg": -5, "big": 4294967297, "huge": 1e300, "f": 2.75, "nf": -2.75,
                  "s": "text", "b": true, "n": null, "numstr": "8", "obj": {}})");
    // Stops here on a typing error in the JSON, which would otherwise show up as a row of puzzling
    // defaults.
    ASSERT_FALSE(doc.HasParseError());
    struct IntCase {
        const char* name;
        int expected;
    };
    // The value of big is 2^32 + 1, an integer too wide for int, of which the low 32 bits remain:
    // 1. The value of huge is a double and saturates instead. Unlike ValueHelper::getInt, a
    // boolean counts as the wrong kind and gives -1.
    for (const IntCase& c :
         {IntCase{"i", 12}, IntCase{"neg", -5}, IntCase{"big", 1}, IntCase{"huge", INT_MAX}, IntCase{"f", 2},
          IntCase{"nf", -2}, IntCase{"s", -1}, IntCase{"b", -1}, IntCase{"n", -1}, IntCase{"numstr", -1},
          IntCase{"missing", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RapidjsonHelper::getInt(doc, c.name, -1), c.expected);
    }
    EXPECT_FLOAT_EQ(RapidjsonHelper::getFloat(doc, "f", 0), 2.75f);
    EXPECT_FLOAT_EQ(RapidjsonHelper::getFloat(doc, "i", 0), 12.0f);
    // 1e300 lies beyond the largest float, about 3.4e38, and becomes infinity; it is neither
    // clamped nor replaced by the default.
    EXPECT_TRUE(std::isinf(RapidjsonHelper::getFloat(doc, "huge", 0)));
    EXPECT_FLOAT_EQ(RapidjsonHelper::getFloat(doc, "s", 0.5f), 0.5f);
    EXPECT_EQ(RapidjsonHelper::getString(doc, "s", "-"), "text");
    EXPECT_EQ(RapidjsonHelper::getString(doc, "i", "-"), "-");
    EXPECT_EQ(RapidjsonHelper::getString(doc, "n", "-"), "-");
}

// RapidJSON's member lookup asserts that it is called on an object, so the helpers must check the
// kind of the root before they look for a key.
TEST(RapidjsonHelperTest, NonObjectsGiveDefaults) {
    rapidjson::Document doc;
    doc.Parse("[1, 2]");
    EXPECT_EQ(RapidjsonHelper::getInt(doc, "a", 4), 4);
    EXPECT_EQ(RapidjsonHelper::getString(doc, "a", "d"), "d");
    EXPECT_FLOAT_EQ(RapidjsonHelper::getFloat(doc, "a", 1.5f), 1.5f);
}

}  // namespace
