/*
 * Serves game calls that arrive as POSTed MessagePack envelopes with a header and data. A call is
 * unpacked, its header checked and the call recorded; then come the route lookup, a possible
 * injected fault, the session check and the handler, whose reply is packed as the response.
 * Strings are written in the older raw format, both in replies and in requests built here. One
 * mutex covers the recorded calls and the faults, while the route table and the session check are
 * read without it and so must be set before serving.
 */
#include "devserver/GameAPI.h"

#include <sstream>

namespace devserver {

namespace {

constexpr std::size_t kMaxRecorded = 2000;
// Deeper nesting makes unpack throw, which handle() answers with status 400.
constexpr int kMaxDepth = 64;

using Packer = msgpack::packer<msgpack::sbuffer>;

// The v4 raw form has no 8-bit length: a 40-byte string starts with da 00 28, where str8 would be
// d9 28. Header and body must be given the same size, or everything after them is misread.
void packString(Packer& pk, const char* data, std::size_t size) {
    pk.pack_v4raw(static_cast<std::uint32_t>(size));
    pk.pack_v4raw_body(data, static_cast<std::uint32_t>(size));
}

void packString(Packer& pk, const std::string& s) {
    packString(pk, s.data(), s.size());
}

// The library's packer writes str8 for strings of 32 to 255 bytes, which the old format lacks; this
// walk writes every string and binary as raw instead.
void packOld(Packer& pk, const msgpack::object& o) {
    switch (o.type) {
        case msgpack::type::STR:
            packString(pk, o.via.str.ptr, o.via.str.size);
            break;
        case msgpack::type::BIN:
            // Binary comes out as raw too, so a reader can no longer tell it from a string.
            packString(pk, o.via.bin.ptr, o.via.bin.size);
            break;
        case msgpack::type::ARRAY:
            pk.pack_array(o.via.array.size);
            for (std::uint32_t i = 0; i < o.via.array.size; ++i)
                packOld(pk, o.via.array.ptr[i]);
            break;
        case msgpack::type::MAP:
            pk.pack_map(o.via.map.size);
            for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
                packOld(pk, o.via.map.ptr[i].key);
                packOld(pk, o.via.map.ptr[i].val);
            }
            break;
        default:
            // Numbers, booleans and nil need no special form, so the library's packer writes them.
            pk.pack(o);
            break;
    }
}

// The library prints strings inside double quotes, so the string abc becomes "abc" with its
// quotes, while the number 7 is plain 7.
std::string text(const msgpack::object& o) {
    std::ostringstream out;
    out << o;
    return out.str();
}

// Gives null when the object is not a map or lacks the key. Keys that are not strings are skipped,
// and the first of duplicate keys wins. The pointer leads into the unpacked message and is valid
// only as long as that is.
const msgpack::object* member(const msgpack::object& map, const char* key) {
    if (map.type != msgpack::type::MAP) return nullptr;
    const std::string_view wanted(key);
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        const auto& kv = map.via.map.ptr[i];
        if (kv.key.type == msgpack::type::STR &&
            std::string_view(kv.key.via.str.ptr, kv.key.via.str.size) == wanted)
            return &kv.val;
    }
    return nullptr;
}

// A missing key or a value of another kind, binary included, returns false and leaves out
// untouched.
bool readString(const msgpack::object& map, const char* key, std::string& out) {
    const msgpack::object* v = member(map, key);
    if (!v || v->type != msgpack::type::STR) return false;
    out.assign(v->via.str.ptr, v->via.str.size);
    return true;
}

bool readInt(const msgpack::object& map, const char* key, int& out) {
    const msgpack::object* v = member(map, key);
    if (!v) return false;
    // The library stores non-negative and negative integers as separate types, so each has its own
    // range check: 2147483647 is accepted and 2147483648 refused, rather than wrapping to a
    // negative int.
    if (v->type == msgpack::type::POSITIVE_INTEGER && v->via.u64 <= 0x7fffffffu) {
        out = static_cast<int>(v->via.u64);
        return true;
    }
    if (v->type == msgpack::type::NEGATIVE_INTEGER && v->via.i64 >= -0x7fffffff - 1) {
        out = static_cast<int>(v->via.i64);
        return true;
    }
    return false;
}

// All four fields must be present with the right type; empty strings pass. On failure the fields
// read before the bad one are already filled in, so the header is usable only when this returns
// true.
bool readHeader(const msgpack::object& envelope, ApiHeader& header) {
    const msgpack::object* h = member(envelope, "header");
    return h && readInt(*h, "user_id", header.userId) && readString(*h, "session_id", header.sessionId) &&
           readString(*h, "app_version", header.appVersion) && readString(*h, "device", header.device);
}

void answer(Response& response, const ApiReply& reply) {
    response.status = reply.status();
    response.contentType = "application/msgpack";
    response.body = reply.pack();
}

void answerError(Response& response, int status, std::string message) {
    ApiReply reply;
    reply.fail(status, std::move(message));
    answer(response, reply);
}

}  // namespace

// Each map size is written ahead of its contents and must equal the number of pairs that follow.
// Nil data is sent as an empty map, so the data key always holds something.
std::string packRequest(const ApiHeader& header, const msgpack::object& data) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    pk.pack_map(2);
    packString(pk, "header");
    pk.pack_map(4);
    packString(pk, "user_id");
    pk.pack(header.userId);
    packString(pk, "session_id");
    packString(pk, header.sessionId);
    packString(pk, "app_version");
    packString(pk, header.appVersion);
    packString(pk, "device");
    packString(pk, header.device);
    packString(pk, "data");
    if (data.type == msgpack::type::NIL) {
        pk.pack_map(0);
    } else {
        packOld(pk, data);
    }
    return std::string(buffer.data(), buffer.size());
}

std::string ApiReply::pack() const {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    // The header and data make two entries and each section adds one beside them, so one section
    // gives a map of 3. Adding another fixed key means raising this count.
    pk.pack_map(static_cast<std::uint32_t>(2 + mSections.size()));
    packString(pk, "header");
    pk.pack_map(2);
    packString(pk, "status");
    pk.pack(mStatus);
    packString(pk, "error_message");
    packString(pk, mErrorMessage);
    packString(pk, "data");
    if (mData.type == msgpack::type::NIL) {
        pk.pack_map(0);
    } else {
        packOld(pk, mData);
    }
    for (const auto& [name, value] : mSections) {
        packString(pk, name);
        packOld(pk, value);
    }
    return std::string(buffer.data(), buffer.size());
}

// A second registration for the same path replaces the first.
void GameAPI::route(const std::string& path, Handler handler, Access access) {
    mRoutes[path] = Route{std::move(handler), access};
}

// Handlers are registered without the prefix: with "/v1/", a POST to /v1/a/b looks up "a/b". The
// route keeps a pointer to this object, which must outlive the router's use.
void GameAPI::registerRoutes(Router& router, const std::string& prefix) {
    router.post(prefix + "*",
                [this](const Request& request, Response& response) { handle(request, response); });
}

void GameAPI::handle(const Request& request, Response& response) {
    const std::string& path = request.pathTail;
    // Declared outside the try block because it owns the memory that envelope, data and the call's
    // values point into until the handler has finished.
    msgpack::object_handle handle;
    try {
        const std::size_t n = request.body.size();
        // Limits tied to the body size: a length field cannot make the server reserve more than the
        // body could fill.
        msgpack::unpack_limit limit(n, n / 2 + 1, n, n, n, kMaxDepth);
        handle = msgpack::unpack(request.body.data(), n, nullptr, nullptr, limit);
    } catch (const std::exception& e) {
        answerError(response, 400, std::string("リクエストを読めませんでした。(") + e.what() + ")");
        return;
    }
    const msgpack::object& envelope = handle.get();
    ApiHeader header;
    if (!readHeader(envelope, header)) {
        answerError(response, 400, "リクエストのヘッダーが正しくありません。");
        return;
    }
    // A default object is nil, so a call without data is recorded with dataIsMap false and still
    // reaches its handler.
    static const msgpack::object kEmpty;
    const msgpack::object* data = member(envelope, "data");
    if (!data) data = &kEmpty;

    // Recorded before the checks below, so calls to unknown paths, faulted ones and those without
    // a session are listed; unreadable bodies and bad headers are not. The text is built before
    // the lock is taken to keep the lock short.
    ReceivedCall received{path, header, {}, text(*data), data->type == msgpack::type::MAP};
    if (received.dataIsMap) {
        for (std::uint32_t i = 0; i < data->via.map.size; ++i) {
            const auto& kv = data->via.map.ptr[i];
            // String keys are stored bare but string values keep their quotes: {"id": 7, "name":
            // "a"} gives id as 7 and name as "a" in quotes. The last of duplicate keys wins here.
            received.dataFields[kv.key.type == msgpack::type::STR ? kv.key.as<std::string>() : text(kv.key)] =
                text(kv.val);
        }
    }
    {
        std::lock_guard lock(mMutex);
        // Bounded, since the stand-alone server may run for hours.
        if (mReceived.size() >= kMaxRecorded) mReceived.pop_front();
        mReceived.push_back(std::move(received));
    }

    auto it = mRoutes.find(path);
    if (it == mRoutes.end()) {
        answerError(response, 404, "このAPIはありません。");
        return;
    }
    // Comes after the route lookup, so an unknown path gives 404 without using up a fault, and
    // before the session check, so a fault shows even to a caller with no session.
    if (auto fault = takeFault(path)) {
        answerError(response, fault->status, fault->message);
        return;
    }
    // Either source may vouch for the session. The extra check is asked only when the player store
    // does not know it, and is skipped when none is set.
    if (it->second.access == Access::Session && !mPlayers.hasSession(header.userId, header.sessionId) &&
        !(mSessionCheck && mSessionCheck(header.userId, header.sessionId))) {
        answerError(response, 401, "セッションの有効期限が切れました。");
        return;
    }
    ApiReply reply;
    try {
        // If the handler throws, the partly filled reply is discarded and a fresh error reply is
        // sent.
        it->second.handler(ApiCall{path, header, *data, request}, reply);
    } catch (const std::exception& e) {
        // A field of an unexpected kind, read with as<T>(), lands here.
        answerError(response, 500, std::string("サーバーでエラーが発生しました。(") + e.what() + ")");
        return;
    }
    answer(response, reply);
}

void GameAPI::setSessionCheck(std::function<bool(int, const std::string&)> check) {
    mSessionCheck = std::move(check);
}

// A negative times applies to every call, a positive one to that many, and 0 to none. A new fault
// replaces the old one for the path.
void GameAPI::setFault(const std::string& path, int status, std::string message, int times) {
    std::lock_guard lock(mMutex);
    mFaults[path] = Fault{status, std::move(message), times};
}

void GameAPI::clearFaults() {
    std::lock_guard lock(mMutex);
    mFaults.clear();
}

// With times = 1 the first call gets the fault and leaves 0 behind; the next gets nothing, though
// the entry stays in the map.
std::optional<GameAPI::Fault> GameAPI::takeFault(const std::string& path) {
    std::lock_guard lock(mMutex);
    auto it = mFaults.find(path);
    if (it == mFaults.end() || it->second.times == 0) return std::nullopt;
    Fault fault = it->second;
    if (it->second.times > 0) --it->second.times;
    return fault;
}

std::vector<GameAPI::ReceivedCall> GameAPI::receivedCalls() const {
    std::lock_guard lock(mMutex);
    return {mReceived.begin(), mReceived.end()};
}

// The path is compared without the route prefix, just as it was given to route().
std::vector<GameAPI::ReceivedCall> GameAPI::receivedCalls(const std::string& path) const {
    std::lock_guard lock(mMutex);
    std::vector<ReceivedCall> out;
    for (const auto& call : mReceived)
        if (call.path == path) out.push_back(call);
    return out;
}

void GameAPI::clearReceivedCalls() {
    std::lock_guard lock(mMutex);
    mReceived.clear();
}

}  // namespace devserver
