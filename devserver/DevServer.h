#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/GameAPI.h"
#include "devserver/Router.h"
#include "devserver/game/GameServer.h"

namespace devserver {

class ResourceSite;

// The local stand-in for the game and resource servers. Runs in-process in tests on an ephemeral
// loopback port, or as the fenwaro-devserver program. Serves the files under <data dir>/files at
// /files/..., answers game calls under /v1/ (api(), played by game()), echoes requests under /echo/...,
// serves the resource side under /res/ (ResourceSite), and can be told to misbehave on any path.
class DevServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::filesystem::path dataDir;
        // HTTPS with a fresh self-signed certificate for 127.0.0.1 and localhost.
        bool https = false;
        // The game's endpoints under /v1/. Its data directory is dataDir unless given; its players are
        // in memory unless a database file is given.
        GameServer::Options game;
    };

    // How one path misbehaves. Applied in this order: delay, drop, the route's answer, status and body
    // replacement, corruption, truncation.
    struct Hook {
        std::chrono::milliseconds delay{0};
        bool drop = false;                // close the connection without any answer
        int status = 0;                   // answer with this status instead of the route's
        std::optional<std::string> body;  // and this body
        bool corrupt = false;   // change the first byte of the body (to 0xc1, never valid MessagePack)
        bool truncate = false;  // announce the whole length, send half the body, then close
        std::chrono::milliseconds stall{0};  // send half the body, wait this long, then the rest
        int times = -1;                      // how many requests it applies to; -1 for all
    };

    struct ReceivedRequest {
        std::string method;
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string header(const std::string& name) const;
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and serves on background threads; false when the address cannot be bound.
    bool start();
    void stop();
    // Blocks until stop() is called from elsewhere (the program's main thread).
    void wait();

    int port() const;
    // "http://127.0.0.1:<port>" (or https).
    std::string baseUrl() const;
    // The self-signed certificate in PEM (HTTPS only), for the client's extra CA file.
    const std::string& certificatePem() const;

    // Add routes before start().
    Router& router();
    // The game server's endpoints under /v1/, in the request envelope; add routes before start().
    GameAPI& api();
    // The resource list and files under /res/.
    ResourceSite& resources();
    // The game itself, whose endpoints api() serves.
    GameServer& game();

    void setHook(const std::string& path, Hook hook);
    void clearHooks();

    // Every request received, in arrival order.
    std::vector<ReceivedRequest> receivedRequests() const;
    std::vector<ReceivedRequest> receivedRequests(const std::string& path) const;
    void clearReceivedRequests();

    // MD5 (lower-case hex) of <data dir>/files/<relativePath>, or nothing when it is not a served file.
    std::optional<std::string> fileDigest(const std::string& relativePath) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// MD5 of bytes as 32 lower-case hex digits.
std::string md5Hex(const std::string& bytes);

}  // namespace devserver
