/*
 * Pins down, byte by byte, how values are written as msgpack and what comes back when bodies are
 * read. Packing follows the old format without the newer string and binary types, while decoding
 * accepts both. The way out and the way back are therefore tested apart, and the round trip near
 * the end lists what changes. Unusable bodies must give false and a null value, with no exception,
 * whether they are cut short, malformed, nested too deeply or too costly in memory.
 */
#include "keltra/services/MsgpackHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;
using Keltra::MsgpackHelper;

using Bytes = std::vector<unsigned char>;

// Copies the packed bytes out of the buffer, so they outlive it and can be cut and compared.
Bytes pack(const Value& v) {
    msgpack::sbuffer buffer;
    MsgpackHelper::convertValueToMsgpackSBuffer(v, buffer);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Returns the value even when decoding failed, so a test can check that it is null; the flag is
// needed to tell that from a body that really holds nil.
Value decode(const Bytes& b, bool* ok = nullptr) {
    Value out;
    const bool decoded = MsgpackHelper::decode(reinterpret_cast<const char*>(b.data()), b.size(), out);
    if (ok) *ok = decoded;
    return out;
}

// Turns bytes into text so that a failed comparison prints them readably.
std::string hex(const Bytes& b) {
    std::string out;
    // Room for two digits, the space and the closing zero, exactly what one byte takes.
    char buf[4];
    for (unsigned char c : b) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        out += buf;
    }
    return out;
}

TEST(MsgpackPackTest, ScalarsUseTheOldFormat) {
    struct Case {
        Value value;
        Bytes bytes;
    };
    // Values lie on both sides of each change of width. 127 fits in one byte and 128 needs a
    // prefix; 300 is 0x012c and goes out as cd 01 2c. On the negative side -32 is the last in one
    // byte and -33 becomes d0 df.
    const Case cases[] = {
        // A null goes out as the integer 0, not nil: the server reads it as a number.
        {Value(), {0x00}},
        {Value(static_cast<unsigned char>(5)), {0x05}},
        {Value(static_cast<unsigned char>(200)), {0xcc, 0xc8}},
        {Value(0), {0x00}},
        {Value(127), {0x7f}},
        {Value(128), {0xcc, 0x80}},
        {Value(300), {0xcd, 0x01, 0x2c}},
        {Value(65536), {0xce, 0x00, 0x01, 0x00, 0x00}},
        {Value(INT_MAX), {0xce, 0x7f, 0xff, 0xff, 0xff}},
        {Value(-1), {0xff}},
        {Value(-32), {0xe0}},
        {Value(-33), {0xd0, 0xdf}},
        {Value(-129), {0xd1, 0xff, 0x7f}},
        {Value(-32769), {0xd2, 0xff, 0xff, 0x7f, 0xff}},
        {Value(INT_MIN), {0xd2, 0x80, 0x00, 0x00, 0x00}},
        {Value(1.5f), {0xca, 0x3f, 0xc0, 0x00, 0x00}},
        {Value(1.5), {0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}},
        // Whole numbers, -0.0 and values past 2^32 stay floats, bit for bit.
        {Value(1.0f), {0xca, 0x3f, 0x80, 0x00, 0x00}},
        {Value(-0.0f), {0xca, 0x80, 0x00, 0x00, 0x00}},
        {Value(1.0), {0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}},
        {Value(-0.0), {0xcb, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {Value(4294967296.0), {0xcb, 0x41, 0xf0, 0, 0, 0, 0, 0, 0}},
        {Value(1735689600000.0), {0xcb, 0x42, 0x79, 0x41, 0xf2, 0x97, 0xc0, 0x00, 0x00}},
        {Value(true), {0xc3}},
        {Value(false), {0xc2}},
        {Value(""), {0xa0}},
        {Value("abc"), {0xa3, 'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        // Names the value in a failure message, since all cases share the check below.
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(hex(pack(c.value)), hex(c.bytes));
    }
}

// Takes the lengths at the edges: 31 is the last to fit in the one-byte header, a0 | 1f = bf, and
// 65535 the last for the two-byte length. Between them no length may pick the newer one-byte form.
TEST(MsgpackPackTest, StringLengthsPickRawHeadersNeverStr8) {
    struct Case {
        std::size_t length;
        Bytes header;
    };
    const Case cases[] = {
        {31, {0xbf}},
        {32, {0xda, 0x00, 0x20}},
        {255, {0xda, 0x00, 0xff}},  // a modern packer would write d9 ff here
        {65535, {0xda, 0xff, 0xff}},
        {65536, {0xdb, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string s(c.length, 'q');
        Bytes out = pack(Value(s));
        // Has to hold before the slices below, which would otherwise run past the end of a short
        // result.
        ASSERT_EQ(out.size(), c.header.size() + c.length);
        EXPECT_EQ(hex(Bytes(out.begin(), out.begin() + c.header.size())), hex(c.header));
        EXPECT_EQ(text(Bytes(out.begin() + c.header.size(), out.end())), s);
    }
}

TEST(MsgpackPackTest, ContainersWriteHeadersThenEntries) {
    struct Case {
        Value value;
        Bytes bytes;
    };
    // Integer keys are written as decimal text, so -15 becomes a string of three characters, and a
    // null inside a map is the integer 0 as it is at the top.
    const Case cases[] = {
        {Value(ValueVector{}), {0x90}},
        {Value(ValueVector{Value(1), Value("a")}), {0x92, 0x01, 0xa1, 'a'}},
        {Value(ValueMap{}), {0x80}},
        {Value(ValueMap{{"a", Value(1)}}), {0x81, 0xa1, 'a', 0x01}},
        {Value(ValueMap{{"k", Value()}}), {0x81, 0xa1, 'k', 0x00}},
        {Value(ValueMapIntKey{{1, Value(true)}}), {0x81, 0xa1, '1', 0xc3}},
        {Value(ValueMapIntKey{{-15, Value(2)}}), {0x81, 0xa3, '-', '1', '5', 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(hex(pack(c.value)), hex(c.bytes));
    }
    // Fifteen elements are the most the one-byte array header can count, so sixteen is the first
    // size to need the longer one: dc, then 0x0010.
    Bytes sixteen = pack(Value(ValueVector(16, Value(0))));
    EXPECT_EQ(hex(Bytes(sixteen.begin(), sixteen.begin() + 3)), hex({0xdc, 0x00, 0x10}));
}

TEST(MsgpackDecodeTest, KindsAndIntegerWidths) {
    struct Case {
        const char* name;
        Bytes bytes;
        Value expected;
    };
    // Integers are cut to their low 32 bits and read as signed: 2^32 + 5 gives 5, and the largest
    // uint32 gives -1. Old and new string forms and binary all become strings, and an extension
    // becomes null without failing the body.
    const Case cases[] = {
        {"uint16 300", {0xcd, 0x01, 0x2c}, Value(300)},
        {"uint64 2^32 keeps the low 32 bits", {0xcf, 0, 0, 0, 0x01, 0, 0, 0, 0}, Value(0)},
        {"uint64 2^32+5", {0xcf, 0, 0, 0, 0x01, 0, 0, 0, 0x05}, Value(5)},
        {"uint32 max wraps to -1", {0xce, 0xff, 0xff, 0xff, 0xff}, Value(-1)},
        {"int64 -2^32 wraps to 0", {0xd3, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, Value(0)},
        {"int8 -33", {0xd0, 0xdf}, Value(-33)},
        {"float32 becomes a double", {0xca, 0x3f, 0xc0, 0x00, 0x00}, Value(1.5)},
        {"nil", {0xc0}, Value()},
        {"true", {0xc3}, Value(true)},
        {"old raw", {0xda, 0x00, 0x03, 'a', 'b', 'c'}, Value("abc")},
        {"str8", {0xd9, 0x03, 'a', 'b', 'c'}, Value("abc")},
        {"bin8 becomes a string", {0xc4, 0x02, 0x00, 0xff}, Value(std::string("\0\xff", 2))},
        {"fixext becomes null", {0xd4, 0x01, 0x00}, Value()},
        {"a later duplicate key wins",
         {0x82, 0xa1, 'a', 0x01, 0xa1, 'a', 0x02},
         Value(ValueMap{{"a", Value(2)}})},
        {"bytes after the first object are ignored", {0x01, 0x02, 0xc1}, Value(1)},
        {"nested",
         {0x81, 0xa1, 'l', 0x92, 0x80, 0x91, 0xc2},
         Value(ValueMap{{"l", Value(ValueVector{Value(ValueMap{}), Value(ValueVector{Value(false)})})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(decode(c.bytes, &ok), c.expected);
        // Needed beside the value, because nil and extensions also give null and must still count
        // as decoded.
        EXPECT_TRUE(ok);
    }
}

// An array of `count` copies of the one-byte object `element`.
Bytes arrayOf(std::uint32_t count, std::uint8_t element) {
    // Sized once: growing a five-byte vector trips a false bounds warning of GCC 12 at -O3.
    Bytes out(5 + static_cast<std::size_t>(count), element);
    // The header is the five bytes before the elements, with the count's highest byte first: 256 *
    // 1024 is 0x00040000 and gives dd 00 04 00 00.
    out[0] = 0xdd;
    out[1] = static_cast<std::uint8_t>(count >> 24);
    out[2] = static_cast<std::uint8_t>(count >> 16);
    out[3] = static_cast<std::uint8_t>(count >> 8);
    out[4] = static_cast<std::uint8_t>(count);
    return out;
}

TEST(MsgpackDecodeTest, UnusableBodiesGiveNullWithoutThrowing) {
    // Two hundred arrays, each holding the next, around a single 1: well formed, and refused for
    // its depth alone.
    Bytes deep(200, 0x91);
    deep.push_back(0x01);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Three kinds of trouble: bytes that end early or mean nothing, keys that are not strings, and
    // sizes out of proportion to the body. A promised count must not lead to memory being set
    // aside before the entries are there.
    const Case cases[] = {
        {"empty", {}},
        {"truncated array", {0x92, 0x01}},
        {"truncated raw", {0xda, 0x00, 0x05, 'a'}},
        {"truncated integer", {0xcd, 0x01}},
        {"never-used byte", {0xc1}},
        {"integer map key", {0x81, 0x01, 0x02}},
        {"array map key", {0x81, 0x90, 0x01}},
        {"bad key deep inside", {0x81, 0xa1, 'a', 0x81, 0x05, 0x01}},
        {"nested too deeply", deep},
        {"huge array promised by five bytes", {0xdd, 0xff, 0xff, 0xff, 0xff}},
        {"huge map promised, then a few entries", {0xdf, 0xff, 0xff, 0xff, 0xff, 0xa1, 'a', 0x01}},
        // About 80 bytes of values for each byte of body: past the decode's budget.
        {"a quarter MiB of empty arrays", arrayOf(256 * 1024, 0x90)},
        {"and of empty maps", arrayOf(256 * 1024, 0x80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that the decode itself has to report the failure.
        bool ok = true;
        Value v = decode(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(v.isNull());
    }
    std::string error;
    // Starts with a value, which shows that a failed decode clears the output and leaves no old
    // content behind.
    Value out(5);
    EXPECT_FALSE(MsgpackHelper::decode("\x92\x01", 2, out, &error));
    EXPECT_EQ(error, "insufficient bytes");
    EXPECT_TRUE(out.isNull());

    // As many small integers, the densest body a server sends, stay within it.
    bool ok = false;
    // Has the same count and the same 262149 bytes as the array of empty arrays that fails below,
    // so the limit goes by the memory the values take and not by their number.
    EXPECT_EQ(decode(arrayOf(256 * 1024, 0x01), &ok).asValueVector().size(), 256u * 1024);
    EXPECT_TRUE(ok);
    const Bytes empties = arrayOf(256 * 1024, 0x90);
    EXPECT_FALSE(
        MsgpackHelper::decode(reinterpret_cast<const char*>(empties.data()), empties.size(), out, &error));
    EXPECT_EQ(error, "over the memory budget of its body size");
}

TEST(MsgpackDecodeTest, DuplicateMapKeysKeepTheLastValue) {
    // Small maps are searched in place, large ones through an index: both must agree.
    for (int entries : {3, 40}) {
        SCOPED_TRACE(entries);
        // The count is written into the low byte alone, which holds for up to 255 entries.
        Bytes body = {0xde, 0x00, static_cast<unsigned char>(entries)};
        for (int i = 0; i < entries; ++i) {
            // With three entries the keys are k0, k1, k0 and the values 0, 1, 2: two keys remain,
            // k0 with 2 and k1 with 1. With forty, 39 keys remain and k0 holds 39.
            const int key = i == entries - 1 ? 0 : i;  // the last entry repeats the first key
            const std::string name = "k" + std::to_string(key);
            // The length goes into the header byte itself, which works up to 31; the longest name
            // here, such as k38, has three characters.
            body.push_back(static_cast<unsigned char>(0xa0 | name.size()));
            body.insert(body.end(), name.begin(), name.end());
            // Values up to 39 are their own one-byte encoding, so no prefix is needed.
            body.push_back(static_cast<unsigned char>(i));
        }
        bool ok = false;
        const Value v = decode(body, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(v.asValueMap().size(), static_cast<std::size_t>(entries - 1));
        EXPECT_EQ(v["k0"].asInt(), entries - 1);
        EXPECT_EQ(v["k1"].asInt(), 1);
    }
}

TEST(MsgpackDecodeTest, PackedValuesDecodeBack) {
    Value v(ValueMap{
        {"header", Value(ValueMap{{"user_id", Value(-1)}, {"session_id", Value(std::string(40, 's'))}})},
        {"data", Value(ValueMap{{"ids", Value(ValueVector{Value(1), Value(70000), Value(-70000)})},
                                {"rate", Value(0.25)},
                                {"time_ms", Value(1735689600000.0)},
                                {"ok", Value(true)},
                                {"nothing", Value()},
                                {"small", Value(static_cast<unsigned char>(250))},
                                {"by_id", Value(ValueMapIntKey{{12, Value("x")}})}})},
    });
    // What comes back: null as 0, a byte as an integer, integer keys as strings.
    Value expected(ValueMap{
        {"header", Value(ValueMap{{"user_id", Value(-1)}, {"session_id", Value(std::string(40, 's'))}})},
        {"data", Value(ValueMap{{"ids", Value(ValueVector{Value(1), Value(70000), Value(-70000)})},
                                {"rate", Value(0.25)},
                                {"time_ms", Value(1735689600000.0)},
                                {"ok", Value(true)},
                                {"nothing", Value(0)},
                                {"small", Value(250)},
                                {"by_id", Value(ValueMap{{"12", Value("x")}})}})},
    });
    // The result is compared with a separate tree, since packing loses some kinds: null, bytes and
    // integer keys do not return as they were.
    EXPECT_EQ(decode(pack(v)), expected);
}

TEST(MsgpackConvertTest, ObjectTreesConvertLikeBodies) {
    auto convert = [](const Bytes& b) {
        // The handle owns the memory of the unpacked tree, so it has to live until the conversion
        // has finished reading it.
        msgpack::object_handle h = msgpack::unpack(reinterpret_cast<const char*>(b.data()), b.size());
        return MsgpackHelper::convertMsgpackToValue(h.get());
    };
    // The same rules as for bodies: the largest uint32 wraps to -1 and binary data becomes a
    // string.
    EXPECT_EQ(convert({0x82, 0xa1, 'a', 0xce, 0xff, 0xff, 0xff, 0xff, 0xa1, 'b', 0xc4, 0x01, 'z'}),
              Value(ValueMap{{"a", Value(-1)}, {"b", Value("z")}}));
    // A key a Value cannot hold makes the whole tree null rather than an exception.
    EXPECT_TRUE(convert({0x81, 0x01, 0x02}).isNull());
    // Here the bad key, a boolean, sits in a map inside an array; the valid 1 before it is given
    // up with the rest.
    EXPECT_TRUE(convert({0x92, 0x01, 0x81, 0xc3, 0x00}).isNull());
}

}  // namespace
