/*
 * Exercises an insertion-ordered map, with string and with integer keys, and checks that it
 * behaves the same whether lookups scan the entries or go through an index. Many tests repeat the
 * same steps for a list of sizes around the point where that switch happens. Shared helpers build
 * integer maps whose values follow from their keys, so the checks can work out what each entry
 * should hold. The remaining tests cover string key forms, copying and moving, reserve limits, and
 * maps nested inside values.
 */
#include "engine/base/ValueMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;

// Maps on both sides of the size where lookups switch from scanning to the index.
constexpr int kSizes[] = {0, 1, 15, 16, 17, 40, 1000};

// Returns the keys in iteration order, so comparing the result checks the order as well as the
// membership.
std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m)
        keys.push_back(k);
    return keys;
}

// Entry i has key i * stride and value i. With the default stride the key and the value are the
// same number, which several tests rely on.
ValueMapIntKey intMap(int n, int stride = 1) {
    ValueMapIntKey m;
    for (int i = 0; i < n; ++i)
        m[i * stride] = Value(i);
    return m;
}

// Every key is found with its own value and nothing else is.
void expectIntMapHolds(const ValueMapIntKey& m, int n, int stride = 1) {
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto it = m.find(i * stride);
        ASSERT_NE(it, m.end()) << "key " << i * stride;
        EXPECT_EQ(it->second, Value(i));
    }
    // Probes one key just past the last entry and one on the other side of zero. For stride -3 the
    // second probe is 2, which is not a multiple of 3 and so is not in the map.
    EXPECT_FALSE(m.contains(n * stride));
    EXPECT_FALSE(m.contains(-stride - 1));
}

TEST(ValueMapTest, InsertKeepsAndAssignReplacesAnExistingEntry) {
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        ValueMapIntKey m = intMap(n);
        // The middle key is present for every size but 0: size 15 gives key 7, while an empty map
        // gives the absent key 0.
        const int key = n / 2;
        const bool present = n > 0;

        auto [it1, added1] = m.insert({key, Value("insert")});
        EXPECT_EQ(added1, !present);
        // By now the key exists for every size, because the insert above added it to the empty
        // map. Both emplace forms must therefore decline.
        auto [it2, added2] = m.emplace(key, Value("emplace"));
        EXPECT_FALSE(added2);
        auto [it3, added3] = m.try_emplace(key, "try_emplace");
        EXPECT_FALSE(added3);
        // The first writer wins: for 16 entries key 8 still holds 8, and for the empty map the
        // value from insert stays.
        const Value expectKept = present ? Value(key) : Value("insert");
        EXPECT_EQ(it3->second, expectKept);
        EXPECT_EQ(m.at(key), expectKept);

        auto [it4, added4] = m.insert_or_assign(key, Value("assigned"));
        EXPECT_FALSE(added4);
        EXPECT_EQ(it4->second, Value("assigned"));
        m[key] = Value("indexed");
        EXPECT_EQ(m.at(key), Value("indexed"));
        EXPECT_EQ(m.size(), static_cast<std::size_t>(present ? n : 1));
        EXPECT_EQ(m.count(key), 1u);
    }
}

TEST(ValueMapTest, IterationFollowsInsertionOrder) {
    // Names chosen so that no hash or alphabetical order matches insertion order.
    const std::vector<std::string> names = {"zeta", "alpha", "", "mid", "beta", "omega"};
    ValueMap m;
    for (const std::string& name : names)
        m[name] = Value(name);
    m["alpha"] = Value(0);  // overwriting keeps the entry's place
    EXPECT_EQ(keysOf(m), names);

    // 7919 shares no factor with 500, so the 500 keys are distinct and cover -250 to 249 in
    // scrambled order: i = 0 gives -250 and i = 1 gives 169. No emplace is refused, and the values
    // must count up in iteration order.
    ValueMapIntKey big;
    for (int i = 0; i < 500; ++i)
        big.emplace((i * 7919) % 500 - 250, Value(i));
    int expected = 0;
    for (const auto& [k, v] : big)
        EXPECT_EQ(v, Value(expected++));
}

TEST(ValueMapTest, ErasingKeepsOrderAndLookupsRight) {
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        ValueMapIntKey m = intMap(n);
        // Key n is one past the last, so erasing it must report 0 and change nothing.
        EXPECT_EQ(m.erase(n), 0u);
        // Drop every third key, by key and by iterator in turn.
        for (int i = 0; i < n; i += 3) {
            // Multiples of 3 alternate between even and odd, so 0, 6 and 12 go by key, and 3, 9
            // and 15 by iterator.
            if (i % 2 == 0) {
                EXPECT_EQ(m.erase(i), 1u);
            } else {
                auto it = m.erase(m.find(i));
                // Erasing returns the entry that followed. Key i + 1 is not a multiple of 3, so it
                // is still there unless i was the last key, as 15 is in a map of 16.
                if (it != m.end()) {
                    EXPECT_EQ(it->first, i + 1);
                }
            }
        }
        std::vector<int> left;
        for (const auto& [k, v] : m) {
            left.push_back(k);
            EXPECT_EQ(v, Value(k));
        }
        std::vector<int> expected;
        for (int i = 0; i < n; ++i) {
            if (i % 3 != 0) expected.push_back(i);
        }
        EXPECT_EQ(left, expected);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(m.contains(i), i % 3 != 0) << i;

        // The erased keys come back at the end.
        m[0] = Value(-1);
        // Key 0 was erased above, or was never there in the empty map, so assigning it makes a new
        // entry instead of reusing the old front place.
        EXPECT_EQ((m.end() - 1)->first, 0);
        EXPECT_EQ(m.at(0), Value(-1));
    }
}

TEST(ValueMapTest, ErasingARangeAcrossTheIndexSize) {
    ValueMapIntKey m = intMap(40);
    // Positions 2 to 29 go, which leaves keys 0, 1 and 30 to 39.
    m.erase(m.begin() + 2, m.begin() + 30);  // 40 -> 12: small again
    EXPECT_EQ(m.size(), 12u);
    EXPECT_EQ(m.begin()->first, 0);
    EXPECT_EQ((m.begin() + 2)->first, 30);
    EXPECT_FALSE(m.contains(10));
    for (int i = 100; i < 140; ++i)
        m[i] = Value(i);  // and large again
    // Key 31 now sits at position 3 instead of 31, so finding it after the map has grown to 52
    // entries shows that lookups do not use old positions.
    EXPECT_EQ(m.at(31), Value(31));
    EXPECT_EQ(m.at(139), Value(139));
    EXPECT_FALSE(m.contains(29));
}

TEST(ValueMapTest, LargeMapsFindEveryKey) {
    // Strides that share low bits are the usual trap for a masked hash table.
    for (int stride : {1, 2, 1024, 65536, -3}) {
        SCOPED_TRACE(stride);
        // The largest product is 3000 * 65536 = 196608000, which still fits in an int. Larger
        // counts or strides need that checked again.
        expectIntMapHolds(intMap(3000, stride), 3000, stride);
    }

    ValueMap m;
    for (int i = 0; i < 3000; ++i)
        m.try_emplace("user_item_" + std::to_string(i), i);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(m.at("user_item_" + std::to_string(i)), Value(i));
    // Both are near misses: the name after the last one, and the prefix that all the keys share.
    EXPECT_FALSE(m.contains("user_item_3000"));
    EXPECT_FALSE(m.contains("user_item_"));
}

TEST(ValueMapTest, BuildingAHugeMapIsNotQuadratic) {
    // A scan per insertion would take minutes here; the index takes milliseconds.
    constexpr int n = 200000;
    // Multiples of 31 are distinct but not consecutive. The largest is 199999 * 31 = 6199969, and
    // 7 is not among them.
    ValueMapIntKey m;
    for (int i = 0; i < n; ++i)
        m.insert_or_assign(i * 31, Value(i));
    ASSERT_EQ(m.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(m.at((n - 1) * 31), Value(n - 1));
    EXPECT_FALSE(m.contains(7));
}

TEST(ValueMapTest, StringKeysTakeViewsLiteralsAndStrings) {
    // The explicit length keeps the NUL and the b. Built from the bare literal, this key would end
    // at the NUL and clash with the "a" entry.
    ValueMap m{{"id", Value(1)}, {"", Value(2)}, {std::string("a\0b", 3), Value(3)}, {"a", Value(4)}};
    EXPECT_EQ(m.at("id"), Value(1));
    EXPECT_EQ(m.at(std::string("id")), Value(1));
    // The view covers only the first two characters of "idle" and has no terminator after them, so
    // the lookup must go by length.
    EXPECT_EQ(m.at(std::string_view("idle", 2)), Value(1));
    EXPECT_EQ(m.at(""), Value(2));
    // An embedded NUL is part of the key, not its end.
    EXPECT_EQ(m.at(std::string_view("a\0b", 3)), Value(3));
    EXPECT_EQ(m.at("a"), Value(4));
    EXPECT_FALSE(m.contains("i"));
    EXPECT_FALSE(m.contains("ID"));
    EXPECT_THROW(m.at("missing"), std::out_of_range);
    // as_const selects the const overload of at(), which has to throw as well.
    EXPECT_THROW(std::as_const(m).at("missing"), std::out_of_range);

    std::string key = "a key longer than the small-string buffer";
    m[std::move(key)] = Value(5);
    // Looked up with a fresh literal, because the contents of key are unspecified after the move.
    EXPECT_EQ(m.at("a key longer than the small-string buffer"), Value(5));
}

TEST(ValueMapTest, DuplicatesInAListKeepTheFirstLikeInsert) {
    ValueMap m{{"k", Value(1)}, {"j", Value(2)}, {"k", Value(3)}};
    // The third pair is dropped whole: "k" keeps the value 1 and its place at the front.
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.at("k"), Value(1));
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"k", "j"}));
}

TEST(ValueMapTest, EqualityIgnoresInsertionOrder) {
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        ValueMapIntKey forward = intMap(n);
        ValueMapIntKey backward;
        for (int i = n - 1; i >= 0; --i)
            backward[i] = Value(i);
        EXPECT_EQ(forward, backward);
        // The variations below change key 0 or drop key n - 1, so they need at least one entry.
        if (n == 0) continue;

        ValueMapIntKey otherValue = backward;
        otherValue[0] = Value("changed");
        EXPECT_NE(forward, otherValue);

        // This map has the same size and the same values, but key n holds the 0 that key 0 had, so
        // only a comparison of keys can tell them apart.
        ValueMapIntKey otherKey = backward;
        otherKey.erase(0);
        otherKey[n] = Value(0);
        EXPECT_NE(forward, otherKey);

        ValueMapIntKey shorter = backward;
        shorter.erase(n - 1);
        EXPECT_NE(forward, shorter);
        // Checked in both directions, because testing only that each left-hand entry occurs on the
        // right would call the shorter map equal.
        EXPECT_NE(shorter, forward);
    }
}

TEST(ValueMapTest, CopiesAreIndependentAndMovesEmptyTheSource) {
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        const ValueMapIntKey original = intMap(n);
        ValueMapIntKey copy = original;
        copy[-5] = Value("new");
        if (n > 0) copy.erase(0);
        expectIntMapHolds(original, n);
        // Adding -5 and erasing 0 cancel out, so the size stays n. The empty map only gains the
        // one entry.
        EXPECT_EQ(copy.size(), static_cast<std::size_t>(n > 0 ? n : 1));
        EXPECT_EQ(copy.at(-5), Value("new"));

        // Starts with the keys 0, 100, 200, 300 and 400, so entries left over from before the
        // assignment would show up in the size.
        ValueMapIntKey assigned = intMap(5, 100);
        assigned = original;
        expectIntMapHolds(assigned, n);

        ValueMapIntKey moved = std::move(copy);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved-from is defined as empty
        EXPECT_FALSE(copy.contains(-5));
        copy[1] = Value(1);  // and still usable
        EXPECT_EQ(copy.size(), 1u);
        EXPECT_EQ(moved.at(-5), Value("new"));

        ValueMapIntKey target = intMap(30);
        target = std::move(moved);
        EXPECT_EQ(target.at(-5), Value("new"));
        // The target held key 0 before, and the moved map does not, so this shows that the old
        // contents were replaced and not merged.
        EXPECT_FALSE(target.contains(0));
    }
}

TEST(ValueMapTest, ClearAndReserveLeaveAUsableMap) {
    ValueMapIntKey m = intMap(100);
    m.clear();
    EXPECT_TRUE(m.empty());
    // The map was large enough to be indexed, so an index that outlived clear() could still report
    // this key.
    EXPECT_FALSE(m.contains(5));
    m.reserve(3);
    m[5] = Value(5);
    m.reserve(2000);  // large enough to be indexed while still small
    for (int i = 0; i < 20; ++i)
        m.try_emplace(i, i);
    // Key 5 is already present when the loop reaches it, so try_emplace skips it and the total is
    // 20, not 21.
    EXPECT_EQ(m.size(), 20u);
    EXPECT_EQ(m.at(5), Value(5));
    EXPECT_EQ(m.at(19), Value(19));
    EXPECT_THROW(m.reserve(m.max_size() + 1), std::length_error);
}

TEST(ValueMapTest, ContainersInAValueSurviveGrowthOfTheirParent) {
    // Entries move when the parent grows; the nested map itself lives behind a pointer and must not.
    Value root;
    ValueMap& inner = root.asValueMap()["inner"].asValueMap();
    for (int i = 0; i < 200; ++i)
        root.asValueMap()["k" + std::to_string(i)] = Value(i);
    // Writes through the reference taken before the parent grew by 200 entries. Reading it back
    // from root shows that it still refers to the nested map.
    inner["late"] = Value(true);
    EXPECT_EQ(root["inner"]["late"], Value(true));
}

TEST(ValueMapTest, ValueCopiesOfBigTreesAreDeepAndEqual) {
    Value tree;
    auto& records = tree.asValueMap()["records"].asValueVector();
    for (int i = 0; i < 300; ++i) {
        // The sizes cycle through 0 to 39, so the tree holds nested maps on both sides of the
        // index switch.
        ValueMapIntKey byId = intMap(i % 40);
        records.push_back(Value(ValueMap{{"id", Value(i)}, {"by_id", Value(std::move(byId))}}));
    }
    Value copy = tree;
    EXPECT_EQ(copy, tree);
    // Record 299 was built with 299 % 40 = 19 entries, so key 3 exists and this changes a value
    // without adding a key.
    copy.asValueMap()["records"].asValueVector()[299].asValueMap()["by_id"].asIntKeyMap()[3] = Value("x");
    EXPECT_NE(copy, tree);
    EXPECT_EQ(tree["records"].asValueVector()[299]["by_id"].asIntKeyMap().at(3), Value(3));
}

}  // namespace
