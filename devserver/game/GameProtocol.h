#pragma once

#include <rapidjson/document.h>
#include <msgpack.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// A request the game server turns down: its status and the message the player sees. Thrown from an
// endpoint's work, which then changes nothing.
struct Refusal {
    int status = 400;
    std::string message;
};

// Refuses with 400 and the message for a request whose fields are missing or of the wrong kind.
[[noreturn]] void refuseBadField(const char* key);
[[noreturn]] void refuse(std::string message, int status = 400);

// The fields of a request's `data`, read strictly: a missing field or one of another kind is refused,
// never guessed at.
class RequestFields {
public:
    explicit RequestFields(const msgpack::object& data) : mData(data) {}

    int integer(const char* key) const;
    bool boolean(const char* key) const;
    // At most maxBytes bytes of well-formed UTF-8 without control characters.
    std::string text(const char* key, std::size_t maxBytes) const;
    std::vector<int> integers(const char* key, std::size_t maxCount) const;
    RequestFields map(const char* key) const;
    // An array of at most maxCount maps.
    std::vector<RequestFields> maps(const char* key, std::size_t maxCount) const;
    const msgpack::object* find(const char* key) const;

private:
    const msgpack::object& mData;
};

// A map being built in a reply's zone, key by key, in order.
class MsgMap {
public:
    explicit MsgMap(msgpack::zone& zone) : mZone(zone) {}
    MsgMap& set(const char* key, const msgpack::object& value);
    MsgMap& setInt(const char* key, std::int64_t value) { return set(key, msgpack::object(value)); }
    MsgMap& setBool(const char* key, bool value) { return set(key, msgpack::object(value)); }
    MsgMap& setText(const char* key, const std::string& value) {
        return set(key, msgpack::object(value, mZone));
    }
    // Adds every entry of another map.
    MsgMap& merge(const msgpack::object& map);
    msgpack::object object() const;

private:
    msgpack::zone& mZone;
    std::vector<std::pair<std::string, msgpack::object>> mEntries;
};

msgpack::object makeArray(msgpack::zone& zone, const std::vector<msgpack::object>& items);
// A JSON value as MessagePack, for the fixture parts of an answer.
msgpack::object fromJson(const rapidjson::Value& value, msgpack::zone& zone);

}  // namespace devserver
