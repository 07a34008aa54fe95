#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace devserver {
class DevServer;
}

namespace flows {

// A phone with the game just installed, against the local game and resource server on loopback: an empty
// writable folder (no settings, no files), the desktop host's answers to the platform calls, the
// game's addresses pointed at the server and calls given time enough for a busy machine. The server's
// clock stands still at `serverNow`, so stamina and dates read the same on every run.
class FreshInstall {
public:
    static constexpr std::int64_t kServerNow = 1798372800;  // 2026-12-27T12:00:00Z, a Sunday

    struct Options {
        // Where the game keeps its settings and files; it must exist.
        std::filesystem::path writableDir;
        // The server's players on disk, so that they outlive a killed game; in memory when empty.
        std::filesystem::path database;
    };

    explicit FreshInstall(Options options);
    ~FreshInstall();
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;

    // Starts the server and points the game at it; false when the server cannot start.
    bool start();
    // Ends the game's calls and the server.
    void stop();
    // The game's side again, over the same folder and server: what a restarted app process sets up.
    void pointGameAtServer() const;

    devserver::DevServer& server() { return *mServer; }
    const std::filesystem::path& writableDir() const { return mOptions.writableDir; }

    // One number from the server's players ("SELECT money FROM users WHERE id = 5"); -1 when the query
    // has no row.
    std::int64_t scalar(const std::string& sql);

private:
    Options mOptions;
    std::unique_ptr<devserver::DevServer> mServer;
};

}  // namespace flows
