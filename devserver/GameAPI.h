#pragma once

#include <msgpack.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/PlayerStore.h"
#include "devserver/Router.h"

namespace devserver {

// Who is calling, as the request envelope's `header` says.
struct ApiHeader {
    int userId = -1;
    std::string sessionId;
    std::string appVersion;
    std::string device;
};

// One decoded game call as an endpoint handler sees it.
struct ApiCall {
    std::string path;  // the endpoint path after "/v1/", e.g. "user/status"
    ApiHeader header;
    const msgpack::object& data;  // the envelope's `data` (a map in every call the game makes)
    const Request& http;
};

// What an endpoint answers: the `data` section and any further top-level sections (for instance
// "common_user_data"), built in the reply's zone; or an error with its status and message, sent both as
// the HTTP status and in the `header`.
class ApiReply {
public:
    template <class T>
    void setData(const T& value) {
        mData = msgpack::object(value, mZone);
    }
    template <class T>
    void setSection(const std::string& name, const T& value) {
        mSections[name] = msgpack::object(value, mZone);
    }
    void fail(int status, std::string message) {
        mStatus = status;
        mErrorMessage = std::move(message);
    }
    // Drops the data and sections set so far (their memory stays in the zone).
    void clear() {
        mData = msgpack::object();
        mSections.clear();
    }
    msgpack::zone& zone() { return mZone; }
    int status() const { return mStatus; }

    // {"header": {"status", "error_message"}, "data": ..., sections...} in the old MessagePack format
    // (strings as raw), which every version of the game reads.
    std::string pack() const;

private:
    msgpack::zone mZone;
    msgpack::object mData;  // nil: an empty map
    std::map<std::string, msgpack::object> mSections;
    int mStatus = 200;
    std::string mErrorMessage;
};

// A request envelope as the game packs it ({"header": {...}, "data": data or an empty map}, strings as
// old-format raw), for tests and load runs that play the game's part.
std::string packRequest(const ApiHeader& header, const msgpack::object& data);

// The game server's side of the request envelope, under "/v1/": decodes each body (a MessagePack map
// with `header` and `data`), checks the caller's session against the player store, runs the endpoint's
// handler and answers in the envelope. A body that does not decode, or whose header is incomplete,
// answers 400; a wrong session 401; an unknown endpoint 404; each as the HTTP status and in the header.
class GameAPI {
public:
    using Handler = std::function<void(const ApiCall& call, ApiReply& reply)>;
    // Whether a route needs a valid session; account creation and login do not.
    enum class Access { Session, Open };

    struct ReceivedCall {
        std::string path;
        ApiHeader header;
        // Each entry of a `data` map as MessagePack's text form ("12", "\"abc\"", "[1,2]"), and the
        // whole `data` as text.
        std::map<std::string, std::string> dataFields;
        std::string dataText;
        bool dataIsMap = false;
    };

    // Add routes before the server starts. Replaces any earlier route of the same path.
    void route(const std::string& path, Handler handler, Access access = Access::Session);

    PlayerStore& players() { return mPlayers; }
    // A further source of valid sessions beside players(), e.g. a database of players.
    void setSessionCheck(std::function<bool(int userId, const std::string& sessionId)> check);

    // Answers the next `times` calls of `path` (-1: all) with this status and message, without running
    // the endpoint, so the player's state stays as it was.
    void setFault(const std::string& path, int status,
                  std::string message = "サーバーでエラーが発生しました。", int times = -1);
    void clearFaults();

    // The calls that decoded, in arrival order.
    std::vector<ReceivedCall> receivedCalls() const;
    std::vector<ReceivedCall> receivedCalls(const std::string& path) const;
    void clearReceivedCalls();

    // Serves "<prefix>*" on the router; the prefix is "/v1/".
    void registerRoutes(Router& router, const std::string& prefix = "/v1/");
    void handle(const Request& request, Response& response);

private:
    struct Route {
        Handler handler;
        Access access;
    };
    std::map<std::string, Route> mRoutes;
    struct Fault {
        int status;
        std::string message;
        int times;
    };
    PlayerStore mPlayers;
    std::function<bool(int, const std::string&)> mSessionCheck;
    mutable std::mutex mMutex;
    std::map<std::string, Fault> mFaults;

    std::optional<Fault> takeFault(const std::string& path);
    std::deque<ReceivedCall> mReceived;  // the oldest dropped first, in constant time
};

}  // namespace devserver
