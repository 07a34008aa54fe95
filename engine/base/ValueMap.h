#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// How a FlatMap looks keys up: the type a lookup takes (so string maps accept literals and views
// without building a std::string), its hash and equality.
template <class K>
struct FlatMapKeyTraits;

template <>
struct FlatMapKeyTraits<std::string> {
    using View = std::string_view;
    static std::size_t hash(std::string_view key) noexcept { return std::hash<std::string_view>{}(key); }
    // Field names of one record mostly differ in length or first letter; settle those without memcmp.
    static bool equal(const std::string& a, std::string_view b) noexcept {
        return a.size() == b.size() &&
               (b.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), b.size()) == 0));
    }
};

template <class K>
requires std::is_integral_v<K>
struct FlatMapKeyTraits<K> {
    using View = K;
    // Ids are often sequential or strided; multiplying spreads them over the high bits.
    static std::size_t hash(K key) noexcept {
        const auto x = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(x ^ (x >> 32));
    }
    static bool equal(K a, K b) noexcept { return a == b; }
};

// A key argument a lookup can view without copying: the key itself, a literal, a view.
template <class T, class View>
concept FlatMapKey = std::is_convertible_v<const T&, View>;

// The map kind inside engine::Value: entries in one contiguous vector in insertion order, so a decoded
// record of a dozen fields costs one allocation instead of a node each. Small maps are searched
// linearly; once a map grows past kLinearLimit entries a hash index of entry positions is kept beside
// it, so maps of thousands of ids keep O(1) lookups and O(n) building. The index is maintained on
// every change, never built on a read, so concurrent reads of a shared map stay safe.
//
// The interface follows std::unordered_map for what Value's users need. Differences: iteration is in
// insertion order; inserting may move entries, so references and iterators to entries do not survive an
// insertion (containers inside a Value are held behind a pointer, so references to those do); erasing
// shifts later entries down and costs O(n). Keys must not be changed through iterators. Hence
// `m["new"] = m["old"]` reads a moved entry: the right side is taken first; copy it into a local.
template <class K, class V>
class FlatMap {
    using Traits = FlatMapKeyTraits<K>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    // What lookups take: std::string_view for string keys, the integer itself otherwise.
    using key_view = typename Traits::View;

    static constexpr size_type kLinearLimit = 16;

    FlatMap() noexcept = default;
    FlatMap(std::initializer_list<value_type> init) { insert(init); }
    template <class InputIt>
    FlatMap(InputIt first, InputIt last) {
        insert(first, last);
    }

    FlatMap(const FlatMap& other) : mEntries(other.mEntries), mMask(other.mMask) {
        if (other.mSlots) {
            const size_type count = other.slotCount();
            mSlots = std::make_unique_for_overwrite<Slot[]>(count);
            std::memcpy(mSlots.get(), other.mSlots.get(), count * sizeof(Slot));
        }
    }
    FlatMap(FlatMap&& other) noexcept
        : mEntries(std::move(other.mEntries)), mSlots(std::move(other.mSlots)), mMask(other.mMask) {
        other.mEntries.clear();
        other.mMask = 0;
    }
    FlatMap& operator=(const FlatMap& other) {
        if (this != &other) {
            FlatMap copy(other);
            swap(copy);
        }
        return *this;
    }
    FlatMap& operator=(FlatMap&& other) noexcept {
        if (this != &other) {
            FlatMap taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    FlatMap& operator=(std::initializer_list<value_type> init) {
        FlatMap built(init);
        swap(built);
        return *this;
    }
    ~FlatMap() = default;

    iterator begin() noexcept { return mEntries.begin(); }
    iterator end() noexcept { return mEntries.end(); }
    const_iterator begin() const noexcept { return mEntries.begin(); }
    const_iterator end() const noexcept { return mEntries.end(); }
    const_iterator cbegin() const noexcept { return mEntries.cbegin(); }
    const_iterator cend() const noexcept { return mEntries.cend(); }

    bool empty() const noexcept { return mEntries.empty(); }
    size_type size() const noexcept { return mEntries.size(); }
    size_type max_size() const noexcept { return kMaxEntries; }

    void reserve(size_type n) {
        if (n > kMaxEntries) throw std::length_error("FlatMap::reserve");
        mEntries.reserve(n);
        if (n > kLinearLimit) ensureSlots(n);
    }

    void clear() noexcept {
        mEntries.clear();
        mSlots.reset();
        mMask = 0;
    }

    void swap(FlatMap& other) noexcept {
        mEntries.swap(other.mEntries);
        mSlots.swap(other.mSlots);
        std::swap(mMask, other.mMask);
    }

    iterator find(key_view key) { return begin() + static_cast<difference_type>(locate(key)); }
    const_iterator find(key_view key) const { return begin() + static_cast<difference_type>(locate(key)); }
    size_type count(key_view key) const { return contains(key) ? 1 : 0; }
    bool contains(key_view key) const { return locate(key) != size(); }

    V& at(key_view key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("FlatMap::at");
        return it->second;
    }
    const V& at(key_view key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("FlatMap::at");
        return it->second;
    }

    template <FlatMapKey<key_view> KArg>
    V& operator[](KArg&& key) {
        return try_emplace(std::forward<KArg>(key)).first->second;
    }

    // Inserts V(args...) under the key unless the key is present; the arguments are untouched then.
    template <FlatMapKey<key_view> KArg, class... Args>
    std::pair<iterator, bool> try_emplace(KArg&& key, Args&&... args) {
        const key_view view(key);
        const std::uint32_t h32 = indexHash(view);
        const size_type at = locate(view, h32);
        if (at != size()) return {begin() + static_cast<difference_type>(at), false};
        append(view, h32, std::piecewise_construct, std::forward_as_tuple(std::forward<KArg>(key)),
               std::forward_as_tuple(std::forward<Args>(args)...));
        return {end() - 1, true};
    }

    template <FlatMapKey<key_view> KArg, class M>
    std::pair<iterator, bool> insert_or_assign(KArg&& key, M&& obj) {
        const key_view view(key);
        const std::uint32_t h32 = indexHash(view);
        const size_type at = locate(view, h32);
        if (at != size()) {
            mEntries[at].second = std::forward<M>(obj);
            return {begin() + static_cast<difference_type>(at), false};
        }
        append(view, h32, std::piecewise_construct, std::forward_as_tuple(std::forward<KArg>(key)),
               std::forward_as_tuple(std::forward<M>(obj)));
        return {end() - 1, true};
    }

    // As with unordered_map, inserting a present key keeps the old entry.
    std::pair<iterator, bool> insert(const value_type& entry) {
        return try_emplace(entry.first, entry.second);
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    template <class InputIt>
    void insert(InputIt first, InputIt last) {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<InputIt>::iterator_category>) {
            reserve(size() + static_cast<size_type>(std::distance(first, last)));
        }
        for (; first != last; ++first)
            insert(*first);
    }
    void insert(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        value_type entry(std::forward<Args>(args)...);
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }

    size_type erase(key_view key) {
        const size_type at = locate(key);
        if (at == size()) return 0;
        eraseRange(at, at + 1);
        return 1;
    }
    iterator erase(const_iterator pos) {
        const auto at = static_cast<size_type>(pos - cbegin());
        eraseRange(at, at + 1);
        return begin() + static_cast<difference_type>(at);
    }
    iterator erase(const_iterator first, const_iterator last) {
        const auto from = static_cast<size_type>(first - cbegin());
        eraseRange(from, static_cast<size_type>(last - cbegin()));
        return begin() + static_cast<difference_type>(from);
    }

    // Same entries, whatever the order they were inserted in.
    friend bool operator==(const FlatMap& a, const FlatMap& b) {
        if (a.size() != b.size()) return false;
        for (const value_type& e : a) {
            const size_type at = b.locate(e.first);
            if (at == b.size() || !(b.mEntries[at].second == e.second)) return false;
        }
        return true;
    }

    friend void swap(FlatMap& a, FlatMap& b) noexcept { a.swap(b); }

private:
    // An index slot: the entry's position plus one (0 marks an empty slot) and the low bits of its hash,
    // which settle most mismatches without comparing keys.
    struct Slot {
        std::uint32_t entry;
        std::uint32_t hash;
    };

    // Slot positions are 32-bit; the slot table holds at least twice the entries.
    static constexpr size_type kMaxEntries = size_type{1} << 30;

    size_type slotCount() const noexcept { return mSlots ? size_type{mMask} + 1 : 0; }

    // Small maps never hash; 0 stands in then.
    std::uint32_t indexHash(key_view key) const {
        return mSlots ? static_cast<std::uint32_t>(Traits::hash(key)) : 0;
    }

    size_type locate(key_view key) const { return locate(key, indexHash(key)); }

    // The entry's position, or size() when the key is absent; `h32` is indexHash(key).
    size_type locate(key_view key, std::uint32_t h32) const {
        const size_type n = mEntries.size();
        if (!mSlots) {
            for (size_type i = 0; i < n; ++i) {
                if (Traits::equal(mEntries[i].first, key)) return i;
            }
            return n;
        }
        for (std::uint32_t i = h32 & mMask;; i = (i + 1) & mMask) {
            const Slot s = mSlots[i];
            if (s.entry == 0) return n;
            if (s.hash == h32 && Traits::equal(mEntries[s.entry - 1].first, key)) return s.entry - 1;
        }
    }

    // `key` may view the argument that becomes the new key, so it is hashed before that is moved.
    template <class... Args>
    void append(key_view key, std::uint32_t h32, Args&&... args) {
        const size_type n = mEntries.size();
        if (n >= kMaxEntries) throw std::length_error("FlatMap: too many entries");
        // Grow the index first: if that throws, the map is unchanged.
        const bool indexed = mSlots != nullptr;
        if (indexed || n + 1 > kLinearLimit) ensureSlots(n + 1);
        if (mSlots && !indexed) h32 = indexHash(key);
        mEntries.emplace_back(std::forward<Args>(args)...);
        if (mSlots) place(h32, static_cast<std::uint32_t>(n));
    }

    void place(std::uint32_t h32, std::uint32_t position) noexcept {
        std::uint32_t i = h32 & mMask;
        while (mSlots[i].entry != 0)
            i = (i + 1) & mMask;
        mSlots[i] = Slot{position + 1, h32};
    }

    // Makes the index able to hold `n` entries at a load of at most one half, rebuilding it if needed.
    void ensureSlots(size_type n) {
        if (mSlots && n * 2 <= slotCount()) return;
        size_type count = 64;
        while (count < n * 2)
            count *= 2;
        rebuildSlots(count);
    }

    void rebuildSlots(size_type count) {
        auto slots = std::make_unique<Slot[]>(count);  // zeroed: all empty
        mSlots = std::move(slots);
        mMask = static_cast<std::uint32_t>(count - 1);
        for (size_type i = 0; i < mEntries.size(); ++i) {
            place(static_cast<std::uint32_t>(Traits::hash(mEntries[i].first)), static_cast<std::uint32_t>(i));
        }
    }

    void eraseRange(size_type from, size_type to) {
        if (from >= to) return;
        mEntries.erase(mEntries.begin() + static_cast<difference_type>(from),
                       mEntries.begin() + static_cast<difference_type>(to));
        // Positions after the gap moved; renumbering the index is O(n) like the shift itself.
        if (mEntries.size() <= kLinearLimit) {
            mSlots.reset();
            mMask = 0;
        } else if (mSlots) {
            std::fill_n(mSlots.get(), slotCount(), Slot{0, 0});
            for (size_type i = 0; i < mEntries.size(); ++i) {
                place(static_cast<std::uint32_t>(Traits::hash(mEntries[i].first)),
                      static_cast<std::uint32_t>(i));
            }
        }
    }

    std::vector<value_type> mEntries;
    std::unique_ptr<Slot[]> mSlots;
    std::uint32_t mMask = 0;
};

}  // namespace engine
