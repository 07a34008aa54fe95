/*
 * Reads typed values from one JSON row, with the caller's default passed on to the conversion.
 * Rows of a file tend to list their keys in the same order, so each lookup remembers where its key
 * was found and the next row sharing the hints tries that position first.
 */
#include "game/data/master/MasterRow.h"

#include <cstring>

#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data {

namespace {
bool named(const rapidjson::Value& name, std::string_view key) {
    return name.GetStringLength() == key.size() && std::memcmp(name.GetString(), key.data(), key.size()) == 0;
}
}  // namespace

const rapidjson::Value* MasterRow::find(std::string_view key) const {
    if (!mObject.IsObject()) return nullptr;
    // The slot counts lookups, not keys. A row that skips some lookups shifts the later ones to
    // other slots, which costs a scan but never gives a wrong value, as the name is compared
    // first.
    const std::size_t slot = mNextSlot++;
    if (slot >= mHints.mPositions.size()) mHints.mPositions.resize(slot + 1, 0);
    // Taken after the resize, which may move the elements.
    rapidjson::SizeType& hint = mHints.mPositions[slot];

    const auto members = mObject.MemberBegin();
    const rapidjson::SizeType count = mObject.MemberCount();
    if (hint < count && named(members[hint].name, key)) return &members[hint].value;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (named(members[i].name, key)) {
            hint = i;
            return &members[i].value;
        }
    }
    return nullptr;
}

int MasterRow::getInt(std::string_view key, int defaultValue) const {
    return Keltra::RapidjsonHelper::toInt(find(key), defaultValue);
}

float MasterRow::getFloat(std::string_view key, float defaultValue) const {
    return Keltra::RapidjsonHelper::toFloat(find(key), defaultValue);
}

std::string MasterRow::getString(std::string_view key, const std::string& defaultValue) const {
    return Keltra::RapidjsonHelper::toString(find(key), defaultValue);
}

bool MasterRow::isTrue(std::string_view key) const {
    const rapidjson::Value* v = find(key);
    return v && v->IsTrue();
}

}  // namespace Fenwaro::Data
