/*
 * Reads typed fields out of a MessagePack request and builds MessagePack values for replies. Each
 * typed getter looks its key up with find, checks kind and limits, and throws a Refusal through
 * refuseBadField on a mismatch, so a caller that gets a value back can use it without further
 * checks of its form. On the reply side, MsgMap gathers pairs in a vector and object() lays them
 * out in the zone, makeArray does the same for arrays, and fromJson recurses through both. The
 * results point into zone memory, so the zone has to outlive them.
 */
#include "devserver/game/GameProtocol.h"

#include <limits>

namespace devserver {

// Puts the key into the player's message. It never returns, which is why the getters can use their
// pointer right after the check without a branch of their own.
void refuseBadField(const char* key) {
    throw Refusal{400, std::string("リクエストの内容が正しくありません。(") + key + ")"};
}

void refuse(std::string message, int status) {
    throw Refusal{status, std::move(message)};
}

// Anything but a map gives nullptr, so a request with nil data is refused by the first getter with
// that field's name. The pointer leads into the request's own data and is good only as long as
// that data is.
const msgpack::object* RequestFields::find(const char* key) const {
    if (mData.type != msgpack::type::MAP) return nullptr;
    const std::string_view wanted(key);
    const msgpack::object* found = nullptr;
    for (std::uint32_t i = 0; i < mData.via.map.size; ++i) {
        const auto& kv = mData.via.map.ptr[i];
        // A later duplicate wins, as in the game's own reader.
        if (kv.key.type == msgpack::type::STR &&
            std::string_view(kv.key.via.str.ptr, kv.key.via.str.size) == wanted)
            found = &kv.val;
    }
    return found;
}

namespace {

bool asInt(const msgpack::object& v, int& out) {
    // The two integer kinds keep their value in different union members, u64 and i64, so each is
    // tested and read through its own. The range is checked before the cast: 2147483647 passes,
    // 2147483648 returns false instead of wrapping. Floating-point values are not accepted, not
    // even whole ones.
    if (v.type == msgpack::type::POSITIVE_INTEGER && v.via.u64 <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(v.via.u64);
        return true;
    }
    if (v.type == msgpack::type::NEGATIVE_INTEGER && v.via.i64 >= std::numeric_limits<int>::min()) {
        out = static_cast<int>(v.via.i64);
        return true;
    }
    return false;
}

// Well-formed UTF-8, without overlong forms or surrogates.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length: 0xE3 >> 4 is 14, so three
        // bytes. A stray continuation byte such as 0x81 matches no pattern, gets 0 and fails.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask drops the length bits, leaving 0x0f for three bytes. E3 81 82 starts as 3, then
        // becomes 193 and finally 0x3042.
        std::uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Smallest code point allowed for each length, indexed by n. C0 80 decodes to 0 in two
        // bytes, which is below 0x80, so it is refused.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n;
    }
    return true;
}

}  // namespace

int RequestFields::integer(const char* key) const {
    const msgpack::object* v = find(key);
    int out = 0;
    if (!v || !asInt(*v, out)) refuseBadField(key);
    return out;
}

bool RequestFields::boolean(const char* key) const {
    const msgpack::object* v = find(key);
    if (!v || v->type != msgpack::type::BOOLEAN) refuseBadField(key);
    return v->via.boolean;
}

std::string RequestFields::text(const char* key, std::size_t maxBytes) const {
    const msgpack::object* v = find(key);
    // The limit counts bytes, not characters, and is checked before the copy is made. A kana takes
    // three bytes, so 30 bytes hold ten of them.
    if (!v || v->type != msgpack::type::STR || v->via.str.size > maxBytes) refuseBadField(key);
    std::string out(v->via.str.ptr, v->via.str.size);
    // The loop variable must be unsigned: as signed chars, the bytes of Japanese text would be
    // negative and count as control characters.
    for (unsigned char c : out)
        if (c < 0x20 || c == 0x7f) refuseBadField(key);
    if (!validUtf8(out)) refuseBadField(key);
    return out;
}

std::vector<int> RequestFields::integers(const char* key, std::size_t maxCount) const {
    const msgpack::object* v = find(key);
    if (!v || v->type != msgpack::type::ARRAY || v->via.array.size > maxCount) refuseBadField(key);
    std::vector<int> out(v->via.array.size);
    for (std::uint32_t i = 0; i < v->via.array.size; ++i)
        if (!asInt(v->via.array.ptr[i], out[i])) refuseBadField(key);
    return out;
}

// The nested reader keeps a reference into the same request data, so it must not outlive it. The
// same holds for the readers that maps returns.
RequestFields RequestFields::map(const char* key) const {
    const msgpack::object* v = find(key);
    if (!v || v->type != msgpack::type::MAP) refuseBadField(key);
    return RequestFields(*v);
}

std::vector<RequestFields> RequestFields::maps(const char* key, std::size_t maxCount) const {
    const msgpack::object* v = find(key);
    if (!v || v->type != msgpack::type::ARRAY || v->via.array.size > maxCount) refuseBadField(key);
    std::vector<RequestFields> out;
    for (std::uint32_t i = 0; i < v->via.array.size; ++i) {
        if (v->via.array.ptr[i].type != msgpack::type::MAP) refuseBadField(key);
        out.emplace_back(v->via.array.ptr[i]);
    }
    return out;
}

// Appends without looking for the key, so setting a key twice leaves both entries in the finished
// map.
MsgMap& MsgMap::set(const char* key, const msgpack::object& value) {
    mEntries.emplace_back(key, value);
    return *this;
}

// A value that is not a map adds nothing, and entries whose key is not a string are dropped.
// Values are copied shallowly, so the source's memory must live as long as the result.
MsgMap& MsgMap::merge(const msgpack::object& map) {
    if (map.type != msgpack::type::MAP) return *this;
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        const auto& key = map.via.map.ptr[i].key;
        if (key.type == msgpack::type::STR)
            mEntries.emplace_back(std::string(key.via.str.ptr, key.via.str.size), map.via.map.ptr[i].val);
    }
    return *this;
}

msgpack::object MsgMap::object() const {
    msgpack::object o;
    o.type = msgpack::type::MAP;
    o.via.map.size = static_cast<std::uint32_t>(mEntries.size());
    // The extra slot keeps the allocation above zero bytes for an empty map; size still counts
    // only the real entries.
    o.via.map.ptr = static_cast<msgpack::object_kv*>(mZone.allocate_align(
        sizeof(msgpack::object_kv) * (mEntries.size() + 1), MSGPACK_ZONE_ALIGNOF(msgpack::object_kv)));
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        // The key text is copied into the zone because mEntries dies with this MsgMap, which is
        // often a temporary, while the object lives on.
        o.via.map.ptr[i].key = msgpack::object(mEntries[i].first, mZone);
        o.via.map.ptr[i].val = mEntries[i].second;
    }
    return o;
}

msgpack::object makeArray(msgpack::zone& zone, const std::vector<msgpack::object>& items) {
    msgpack::object o;
    o.type = msgpack::type::ARRAY;
    o.via.array.size = static_cast<std::uint32_t>(items.size());
    o.via.array.ptr = static_cast<msgpack::object*>(zone.allocate_align(
        sizeof(msgpack::object) * (items.size() + 1), MSGPACK_ZONE_ALIGNOF(msgpack::object)));
    for (std::size_t i = 0; i < items.size(); ++i)
        o.via.array.ptr[i] = items[i];
    return o;
}

msgpack::object fromJson(const rapidjson::Value& value, msgpack::zone& zone) {
    if (value.IsBool()) return msgpack::object(value.GetBool());
    // Integers are tested before IsNumber, which is true for them too; otherwise 5 would go out as
    // a double. Integers too large for int64 fall through to the double case.
    if (value.IsInt64()) return msgpack::object(value.GetInt64());
    if (value.IsNumber()) return msgpack::object(value.GetDouble());
    if (value.IsString())
        return msgpack::object(std::string(value.GetString(), value.GetStringLength()), zone);
    if (value.IsArray()) {
        std::vector<msgpack::object> items;
        for (const auto& item : value.GetArray())
            items.push_back(fromJson(item, zone));
        return makeArray(zone, items);
    }
    if (value.IsObject()) {
        MsgMap map(zone);
        for (const auto& member : value.GetObject())
            map.set(member.name.GetString(), fromJson(member.value, zone));
        return map.object();
    }
    return msgpack::object();
}

}  // namespace devserver
