#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Fenwaro::Data {

// Where the keys of the previous row of a list were found. The rows of one master file share a key
// order, so the n-th key read from a row is looked for first where the n-th key of the previous row
// was: a whole row reads without searching. A wrong guess only costs a search.
class MasterRowHints {
    friend class MasterRow;
    std::vector<rapidjson::SizeType> mPositions;
};

// One object row of a master file, with typed readers: a missing key, or a value of another type,
// gives the default (integers keep their low 32 bits, floats are truncated; as Keltra::RapidjsonHelper
// reads them).
class MasterRow {
public:
    MasterRow(const rapidjson::Value& object, MasterRowHints& hints) : mObject(object), mHints(hints) {}

    // The member's value, or null.
    const rapidjson::Value* find(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    std::string getString(std::string_view key, const std::string& defaultValue) const;
    // Only the JSON literal true; 1 or "true" are not.
    bool isTrue(std::string_view key) const;

    const rapidjson::Value& value() const { return mObject; }

private:
    const rapidjson::Value& mObject;
    MasterRowHints& mHints;
    mutable std::size_t mNextSlot = 0;
};

}  // namespace Fenwaro::Data
