#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/services/StringUtils.h"
#include "keltra/services/TimeUtils.h"

namespace {

// ---- W3C date-times ----

TEST(W3CTimeTest, TextsReadAsUtc) {
    const struct {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"2014-04-01T12:34:56+09:00", 1396355696},  // the offset is ignored
        {"2014-04-01T12:34:56Z", 1396355696},
        {"2014-04-01T12:34:56.789Z", 1396355696},
        {"2014-04-01", 1396310400},  // midnight
        {"2014-04-01T12", 1396353600},
        {"2014-04", 1396224000},  // day 0 is the last day of the month before
        {"1970-01-01T00:00:00", 0},
        {"2038-01-19T03:14:07", INT32_MAX},
        {"2038-01-19T03:14:08", INT32_MAX},  // beyond 32 bits: clamped, not wrapped into 1901
        {"1901-12-13T20:45:52", INT32_MIN},
        {"99999999999999999999-01-01", INT32_MAX},  // no overflow while reading digits
        {"not a date", INT32_MIN},                  // year 0, long before 1901
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keltra::convertW3CTimeStringToMilliTime(c.text, true), c.seconds) << c.text;
}

// Sets TZ for one test and puts back what was there (or nothing).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = getenv("TZ")) mOld = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (mOld)
            setenv("TZ", mOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> mOld;
};

TEST(W3CTimeTest, UtcConversionLeavesTheTimeZoneAlone) {
    ScopedTimeZone zone("JST-9");
    EXPECT_EQ(Keltra::convertW3CTimeStringToMilliTime("2014-04-01T12:34:56", true), 1396355696);
    ASSERT_NE(getenv("TZ"), nullptr);
    EXPECT_STREQ(getenv("TZ"), "JST-9");
    // Local reading uses the zone that is still in force: nine hours earlier in absolute time.
    EXPECT_EQ(Keltra::convertW3CTimeStringToMilliTime("2014-04-01T12:34:56", false), 1396355696 - 9 * 3600);
}

TEST(W3CTimeTest, AnUnsetTimeZoneStaysUnset) {
    std::optional<std::string> old;
    if (const char* v = getenv("TZ")) old = v;
    unsetenv("TZ");
    Keltra::convertW3CTimeStringToMilliTime("2014-04-01", true);
    EXPECT_EQ(getenv("TZ"), nullptr);
    if (old) setenv("TZ", old->c_str(), 1);
}

TEST(MilliTimeTest, ReadsTheEngineClock) {
    engine::VirtualClock clock;
    clock.setEpochMilliseconds(1396355696123);
    engine::setClock(&clock);
    EXPECT_EQ(Keltra::getMilliTime(), 1396355696123);
    clock.advance(0.5);
    EXPECT_EQ(Keltra::getMilliTime(), 1396355696623);
}

// ---- text ----

TEST(CommaSeparatedNumberTest, GroupsDigitsFromTheRight) {
    const struct {
        int value, group;
        const char* text;
    } cases[] = {
        {1234567, 3, "1,234,567"},
        {-1000, 3, "-1,000"},
        {999, 3, "999"},
        {1000, 3, "1,000"},
        {0, 3, "0"},
        {INT_MAX, 3, "2,147,483,647"},
        {INT_MIN, 3, "-2,147,483,648"},  // its magnitude does not fit an int
        {123456, 4, "12,3456"},
        {1234, 1, "1,2,3,4"},
        {-1234, 0, "-1234"},  // no groups rather than a division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keltra::convertCommaSeparatedNumber(c.value, c.group), c.text)
            << c.value << " / " << c.group;
}

TEST(TrimEmojiTest, DropsFourByteCharactersAndBrokenSequences) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"\xE3\x81\x82\xF0\x9F\x98\x80\xE3\x81\x84", "\xE3\x81\x82\xE3\x81\x84"},  // あ😀い -> あい
        {"plain text", "plain text"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        // Cut-off sequences at the end: only the complete part survives, nothing past the end is read.
        {"a\xE3", "a"},
        {"a\xE3\x81", "a"},
        {"a\xC3", "a"},
        {"a\xF0\x9F\x98", "a"},
        // A lead byte without its continuation bytes does not swallow the next characters.
        {std::string("\xE3\x81") + "b", "b"},
        {std::string("\xF0\x9F\x98") + "ab", "ab"},
        {std::string("\xC3") + "z", "z"},
        // Stray continuation bytes and invalid lead bytes go alone.
        {std::string("\x80") + "a\xBF", "a"},
        {std::string("\xF8") + "a\xFF", "a"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keltra::trimEmoji(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(IsSpaceOnlyTest, SpacesTabsLineFeedsAndIdeographicSpaces) {
    const struct {
        std::string text;
        bool spaceOnly;
    } cases[] = {
        {"", true},
        {"\xE3\x80\x80\xE3\x80\x80", true},  // two ideographic spaces
        {" \t\n", true},
        {"a", false},
        {"  a  ", false},
        {"\r", false},
        {"\xE3\x80\x81", false},  // an ideographic comma shares two bytes with the space
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keltra::isSpaceOnly(c.text), c.spaceOnly) << testing::PrintToString(c.text);
}

TEST(EraseCharsTest, RemovesEveryListedByte) {
    EXPECT_EQ(Keltra::eraseCharsFromStr("090-1234-5678", "-"), "09012345678");
    EXPECT_EQ(Keltra::eraseCharsFromStr("hello world", "lo "), "hewrd");
    EXPECT_EQ(Keltra::eraseCharsFromStr("abc", ""), "abc");
    EXPECT_EQ(Keltra::eraseCharsFromStr("", "abc"), "");
    EXPECT_EQ(Keltra::eraseCharsFromStr(std::string("a\0b", 3), std::string("\0", 1)), "ab");
}

TEST(EscapedHTMLTest, MarkupCharactersBecomeReferencesAndTheRestStaysAsItIs) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"<a href=\"x\" onclick='y'>&amp;</a>",
         "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;"},
        {"\xE3\x81\x8A\xE7\x9F\xA5\xE3\x82\x89\xE3\x81\x9B\n2",
         "\xE3\x81\x8A\xE7\x9F\xA5\xE3\x82\x89\xE3\x81\x9B\n2"},
        {std::string("a\0<", 3), std::string("a\0&lt;", 6)},
    };
    for (const auto& c : cases) {
        std::string out = "<p>";
        Keltra::appendEscapedHTML(out, c.text);
        EXPECT_EQ(out, "<p>" + c.escaped) << c.text;
    }
}

// ---- random numbers ----

// Replaces the random device with a fixed list of seeds; counts how many were taken.
class FixedRandomDevice {
public:
    explicit FixedRandomDevice(std::deque<std::uint32_t> seeds) : mSeeds(std::move(seeds)) {
        engine::setRandomDeviceSource([this] {
            ++mTaken;
            const std::uint32_t v = mSeeds.empty() ? 0 : mSeeds.front();
            if (!mSeeds.empty()) mSeeds.pop_front();
            return v;
        });
    }
    ~FixedRandomDevice() { engine::setRandomDeviceSource(nullptr); }
    int taken() const { return mTaken; }

private:
    std::deque<std::uint32_t> mSeeds;
    int mTaken = 0;
};

// The first outputs of a Mersenne Twister seeded with 5489 are 3499211612, 581869302, ...; seeded with
// 1 they start 1791095845.
TEST(RandIntTest, DrawsFromAFreshlySeededGeneratorPerCall) {
    const struct {
        std::uint32_t seed;
        int a, b, value;
    } cases[] = {
        {5489, -3, 3, 2},  // 3499211612 / (UINT32_MAX / 7) = 5
        {5489, 5, 1, 5},   // b below a: always a
        {5489, 7, 7, 7},
        {5489, INT_MIN, INT_MAX, INT_MIN + 3499211612},  // the whole range: a plain draw
        {1, INT_MIN, 0, INT_MIN + 1791095845},
        // A span of 2^31 + 1 has one value per bucket and rejects draws from 2^31 + 1 up: the first
        // draw (3499211612) is refused and the second one taken.
        {5489, INT_MIN, 0, INT_MIN + 581869302},
    };
    for (const auto& c : cases) {
        FixedRandomDevice device({c.seed});
        EXPECT_EQ(Keltra::getRandInt(c.a, c.b), c.value) << c.seed << " [" << c.a << ", " << c.b << "]";
        EXPECT_EQ(device.taken(), 1) << "one seed per call, rejections included";
    }
}

TEST(RandIntTest, StaysWithinBoundsAndReachesEveryValue) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Keltra::getRandInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(RandTest, StaysBelowOne) {
    // The largest pair of draws would round to exactly 1.0 with a 64-bit quotient.
    EXPECT_LT(Keltra::detail::unitFromDraws(UINT32_MAX, UINT32_MAX), 1.0);
    EXPECT_EQ(Keltra::detail::unitFromDraws(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Keltra::detail::unitFromDraws(0, 0x80000000u), 0.5);

    FixedRandomDevice device({5489});
    EXPECT_DOUBLE_EQ(Keltra::getRand(), Keltra::detail::unitFromDraws(3499211612u, 581869302u));
    EXPECT_EQ(device.taken(), 1);
    for (int i = 0; i < 1000; ++i) {
        const double v = Keltra::getRand();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
