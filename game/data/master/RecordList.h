#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Fenwaro::Data {

// The records of one master list, owned in file order and found by id. Files are expected to carry ids
// 1..N in order, so the record with id n is looked for at position n-1 first; when a file breaks that
// order, the lookup still finds the first record with the id instead of whatever sits at n-1.
template <class T>
class RecordList {
public:
    using Records = std::vector<std::unique_ptr<T>>;

    // The record with that id, or null: the one at position id-1 when it holds that id (as files with
    // ids 1..N have it), else the first one filed under the id.
    const T* find(int id) const {
        const std::size_t p = positionOf(id);
        return p < mRecords.size() ? mRecords[p].get() : nullptr;
    }
    T* find(int id) {
        const std::size_t p = positionOf(id);
        return p < mRecords.size() ? mRecords[p].get() : nullptr;
    }

    // Appends a record for `id`; a later record with the same id is kept but not found by id.
    T& append(int id, std::unique_ptr<T> record) {
        mFirstById.try_emplace(id, mRecords.size());
        mIds.push_back(id);
        mRecords.push_back(std::move(record));
        return *mRecords.back();
    }

    // The record with that id, or a new default-constructed one appended for it.
    T& findOrAppend(int id) {
        if (T* found = find(id)) return *found;
        return append(id, std::make_unique<T>());
    }

    void reserve(std::size_t n) {
        mRecords.reserve(n);
        mIds.reserve(n);
        mFirstById.reserve(n);
    }
    void clear() {
        mRecords.clear();
        mIds.clear();
        mFirstById.clear();
    }

    bool empty() const { return mRecords.empty(); }
    std::size_t size() const { return mRecords.size(); }
    const Records& records() const { return mRecords; }
    const T& operator[](std::size_t position) const { return *mRecords[position]; }

private:
    // The position of the record found by id, or size() when there is none.
    std::size_t positionOf(int id) const {
        if (id >= 1 && static_cast<std::size_t>(id) <= mIds.size() && mIds[id - 1] == id)
            return static_cast<std::size_t>(id - 1);
        auto it = mFirstById.find(id);
        return it == mFirstById.end() ? mRecords.size() : it->second;
    }

    Records mRecords;
    std::vector<int> mIds;  // the id each record was filed under, by position
    std::unordered_map<int, std::size_t> mFirstById;
};

}  // namespace Fenwaro::Data
