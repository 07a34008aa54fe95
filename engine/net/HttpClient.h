#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// The engine's HTTP client. Transfers run on one worker thread, several at a time; each sent request gets
// exactly one completion, posted to the MainThreadQueue and so run on the main thread in a later frame,
// never inside send(). Destroying the client (main thread) stops the worker; completions not yet run
// are then dropped.
class HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds transferTimeout{60'000};
        // Where enableCookies() keeps cookies when given no path; empty keeps them in memory only.
        std::string cookieFile;
        // PEM certificates trusted besides the system's (a local test server's own CA, for instance).
        std::string extraCaFile;
        // A larger body fails the transfer rather than exhausting memory.
        std::size_t maxBodyBytes = 64u << 20;
        // The same for the bodies of all running transfers together (announced lengths count from
        // their first byte): the transfer that would pass it fails.
        std::size_t maxBytesInFlight = 128u << 20;

        // Defaults, with FENWARO_CA_FILE as the extra CA file when it is set.
        static Options fromEnvironment();
    };

    // The process's client, created on first use with Options::fromEnvironment().
    static HttpClient* getInstance();
    // Shuts the process's client down; the next getInstance() makes a new one.
    static void destroyInstance();

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; its callback reports the outcome. After shutdown() the callback reports a
    // failure.
    void send(HttpRequest request);

    // Sends and stores cookies from now on, in the given file or, when empty, the default cookie file.
    // The file persists across runs; it is created owner-only.
    void enableCookies(const std::string& cookieFile = {});
    void setDefaultCookieFile(std::string cookieFile);
    void setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds transfer);

    // Stops the worker and waits for it. Transfers still running fail with "cancelled"; those completions
    // are still delivered while the client lives.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
