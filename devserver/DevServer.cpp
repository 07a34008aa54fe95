/*
 * Runs the HTTP or HTTPS server and passes each request it handles through one function, which
 * records it, applies the hook set for its path and lets the router produce the answer. The
 * constructor wires up the routes, start() binds the port and launches the accept thread, and
 * stop() wakes delayed requests before it joins that thread. Library worker threads and outside
 * callers share the hooks, the recorded requests and the stopping flag, all under one mutex. The
 * router is read without that lock, so routes belong before start().
 */
#include "devserver/DevServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "devserver/BuiltinRoutes.h"
#include "devserver/SelfSignedCertificate.h"
#include "devserver/resources/ResourceSite.h"
#include "devserver/web/WebPages.h"

namespace devserver {

namespace {

// Converts from network byte order. Other address families give -1, which equals no real port, so
// such sockets never match in dropConnection.
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// The HTTP library gives handlers no socket, so find the accepted one by its two ports and shut it
// down: the client then sees the connection close with no answer at all. Linux only, like this server.
void dropConnection(int localPort, int remotePort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor that opendir itself opened
        // for this scan.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Descriptors that are not sockets fail here, and the listening socket fails the next call
        // because it has no peer, so only connected sockets are compared.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        // The order of the ports matters when the client runs in the same process: with server
        // port 8080 and client port 50000, the server's end is (8080, 50000) and the client's is
        // (50000, 8080). The socket is shut down rather than closed because the library still owns
        // the descriptor and closes it later.
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

std::vector<std::pair<std::string, std::string>> copyHeaders(const httplib::Headers& headers) {
    return {headers.begin(), headers.end()};
}

}  // namespace

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // High half first: the byte 0xaf becomes "af". MD5 yields 16 bytes, hence 32 digits.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Names compare without regard to case and the first match wins. A missing header and an empty one
// both give an empty string.
std::string DevServer::ReceivedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    }
    return {};
}

constexpr std::size_t kMaxRecorded = 2000;

// The mutex guards stopping, hooks and received. stopSignal wakes both requests held in sleepFor()
// and the caller of wait(). The thread uses the server object, so it must be joined before either
// is destroyed.
struct DevServer::Impl {
    Options options;
    Router router;
    GameAPI api;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    SelfSignedCertificate certificate;
    std::unique_ptr<ResourceSite> resources;
    std::unique_ptr<GameServer> game;

    mutable std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    bool running = false;
    std::map<std::string, Hook> hooks;
    std::deque<ReceivedRequest> received;  // the oldest dropped first, in constant time

    void handle(const httplib::Request& req, httplib::Response& res);
    std::optional<Hook> takeHook(const std::string& path);
    // False when the server is stopping.
    bool sleepFor(std::chrono::milliseconds delay);
};

// Returns a copy, so the hook can be applied after the lock is released. With times = 2, two
// requests take the count to 1 and then 0, and the third gets nothing; a negative count is never
// lowered.
std::optional<DevServer::Hook> DevServer::Impl::takeHook(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = hooks.find(path);
    if (it == hooks.end() || it->second.times == 0) return std::nullopt;
    Hook hook = it->second;
    if (it->second.times > 0) --it->second.times;
    return hook;
}

bool DevServer::Impl::sleepFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    // wait_for returns the value of the predicate, so true means stopping and is inverted here.
    // The mutex is released during the wait, so other requests carry on.
    return !stopSignal.wait_for(lock, delay, [this] { return stopping; });
}

void DevServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
    Request request;
    request.method = req.method;
    request.path = req.path;
    // Keeps what follows the question mark: "/a?x=1" gives "x=1". Without one the query stays
    // empty.
    if (auto q = req.target.find('?'); q != std::string::npos) request.query = req.target.substr(q + 1);
    request.headers = copyHeaders(req.headers);
    request.body = req.body;
    {
        // Recording comes before the hook and the routing, so dropped requests and those that
        // match no route are listed too.
        std::lock_guard lock(mutex);
        // Bounded, since the stand-alone server may run for hours.
        if (received.size() >= kMaxRecorded) received.pop_front();
        received.push_back(
            ReceivedRequest{request.method, request.path, request.query, request.headers, request.body});
    }

    // This uses up one of the hook's times even if the delay is then cut short by stop().
    std::optional<Hook> hook = takeHook(request.path);
    if (hook && hook->delay.count() > 0 && !sleepFor(hook->delay)) {
        dropConnection(req.local_port, req.remote_port);
        return;
    }
    if (hook && hook->drop) {
        dropConnection(req.local_port, req.remote_port);
        return;
    }

    Response response;
    // The route runs even when the hook replaces its status and body, so its side effects still
    // take place.
    router.dispatch(request, response);
    if (hook && hook->status) response.status = hook->status;
    if (hook && hook->body) response.body = *hook->body;
    // Comes after the replacement, so a body supplied by the hook is corrupted as well. A first
    // byte of 0x82 becomes 0xc1, and one that is already 0xc1 becomes 0, so the byte always
    // changes.
    if (hook && hook->corrupt && !response.body.empty()) {
        response.body[0] = response.body[0] == '\xc1' ? '\x00' : '\xc1';
    }

    res.status = response.status;
    for (const auto& [k, v] : response.headers)
        res.set_header(k, v);
    if (hook && hook->truncate) {
        // Promise the whole body (at least one byte), deliver half, then give up on the connection.
        auto body = std::make_shared<std::string>(std::move(response.body));
        // A 5-byte body announces 5 and sends 2; an empty one announces 1 and sends none. The body
        // sits in a shared pointer because the provider runs after this function has returned.
        const std::size_t announced = std::max<std::size_t>(body->size(), 1);
        const std::size_t sent = body->size() / 2;
        res.set_content_provider(
            announced, response.contentType,
            [body, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // Returning false makes the library give up on the response with the announced
                // length unmet.
                if (offset >= sent) return false;
                sink.write(body->data() + offset, std::min(length, sent - offset));
                return true;
            });
        return;
    }
    // Reached only without truncate, which returns first.
    if (hook && hook->stall.count() > 0) {
        auto body = std::make_shared<std::string>(std::move(response.body));
        const std::size_t half = body->size() / 2;
        const auto stall = hook->stall;
        res.set_content_provider(
            body->size(), response.contentType,
            [body, half, stall](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // For 5 bytes, half is 2: the first call sends bytes 0 and 1, and the call at
                // offset 2 waits and then sends the other three. A one-byte body has half 0 and
                // goes out without a wait.
                if (offset == half && half > 0) std::this_thread::sleep_for(stall);
                const std::size_t end = offset < half ? half : body->size();
                sink.write(body->data() + offset, std::min(length, end - offset));
                return true;
            });
        return;
    }
    res.set_content(response.body, response.contentType);
}

// The options are moved in first because the steps below read them. The base URL is passed as a
// function since the port is not known until start().
DevServer::DevServer(Options options) : mImpl(std::make_unique<Impl>()) {
    mImpl->options = std::move(options);
    registerBuiltinRoutes(mImpl->router, mImpl->options.dataDir, *this);
    mImpl->api.registerRoutes(mImpl->router);
    GameServer::Options game = mImpl->options.game;
    if (game.dataDir.empty()) game.dataDir = mImpl->options.dataDir;
    mImpl->game = std::make_unique<GameServer>(std::move(game));
    mImpl->game->install(mImpl->api);
    registerWebPages(mImpl->router);
    mImpl->resources = std::make_unique<ResourceSite>(mImpl->options.dataDir, [this] { return baseUrl(); });
    mImpl->resources->registerRoutes(mImpl->router);
}

// Destroying a thread that is still joinable would terminate the process, so the server is stopped
// first.
DevServer::~DevServer() {
    stop();
}

bool DevServer::start() {
    if (mImpl->running) return true;
    // A client that goes away mid-answer must not kill the process.
    ::signal(SIGPIPE, SIG_IGN);
    if (mImpl->options.https) {
        mImpl->certificate = SelfSignedCertificate::generate();
        if (!mImpl->certificate.valid()) return false;
        mImpl->server = std::make_unique<httplib::SSLServer>(mImpl->certificate.certificate(),
                                                             mImpl->certificate.privateKey());
    } else {
        mImpl->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *mImpl->server;
    // Slow paths and kept-alive connections hold a thread each; keep enough for tests that run many
    // transfers at once.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    s.set_keep_alive_timeout(2);
    // Headers and body go out as separate writes; without this each answer waits for a delayed ACK.
    s.set_tcp_nodelay(true);
    // 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
    s.set_payload_max_length(64u << 20);
    auto handler = [impl = mImpl.get()](const httplib::Request& req, httplib::Response& res) {
        impl->handle(req, res);
    };
    // The pattern matches every path, so the choice of route, and the answer when there is none,
    // is left to our own router. Methods without a line here, such as PATCH, do not reach
    // handle().
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);

    const std::string& host = mImpl->options.host;
    // Binding happens on the caller's thread, so a failure can be returned and port() is valid
    // once start() succeeds.
    if (mImpl->options.port == 0) {
        mImpl->port = s.bind_to_any_port(host);
        if (mImpl->port <= 0) return false;
    } else {
        if (!s.bind_to_port(host, mImpl->options.port)) return false;
        mImpl->port = mImpl->options.port;
    }
    {
        // Clears the flag left by an earlier stop(); otherwise delayed requests would be dropped
        // at once after a restart.
        std::lock_guard lock(mImpl->mutex);
        mImpl->stopping = false;
    }
    mImpl->running = true;
    mImpl->thread = std::thread([&s] { s.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so a quick start-stop would hang without this.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void DevServer::stop() {
    if (!mImpl->running) return;
    {
        // The flag is set under the mutex so that a thread about to wait cannot miss the signal.
        // Waking the delayed requests has to precede the join, which would otherwise last as long
        // as their delays.
        std::lock_guard lock(mImpl->mutex);
        mImpl->stopping = true;
    }
    mImpl->stopSignal.notify_all();
    mImpl->server->stop();
    if (mImpl->thread.joinable()) mImpl->thread.join();
    mImpl->running = false;
}

// Returns at once if stop() has already been called and the server was not started again.
void DevServer::wait() {
    std::unique_lock lock(mImpl->mutex);
    mImpl->stopSignal.wait(lock, [this] { return mImpl->stopping; });
}

int DevServer::port() const {
    return mImpl->port;
}

// Before start() the port in the result is 0, even when the options name a fixed one.
std::string DevServer::baseUrl() const {
    return std::string(mImpl->options.https ? "https://" : "http://") + mImpl->options.host + ":" +
           std::to_string(mImpl->port);
}

const std::string& DevServer::certificatePem() const {
    return mImpl->certificate.pem();
}

Router& DevServer::router() {
    return mImpl->router;
}

GameAPI& DevServer::api() {
    return mImpl->api;
}

ResourceSite& DevServer::resources() {
    return *mImpl->resources;
}

GameServer& DevServer::game() {
    return *mImpl->game;
}

// Replaces any earlier hook for the path together with its remaining count. It may be called while
// the server runs and affects requests that have not yet taken their hook.
void DevServer::setHook(const std::string& path, Hook hook) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->hooks[path] = std::move(hook);
}

void DevServer::clearHooks() {
    std::lock_guard lock(mImpl->mutex);
    mImpl->hooks.clear();
}

std::vector<DevServer::ReceivedRequest> DevServer::receivedRequests() const {
    std::lock_guard lock(mImpl->mutex);
    return {mImpl->received.begin(), mImpl->received.end()};
}

// The path must match exactly and excludes the query string.
std::vector<DevServer::ReceivedRequest> DevServer::receivedRequests(const std::string& path) const {
    std::lock_guard lock(mImpl->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto& r : mImpl->received) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

void DevServer::clearReceivedRequests() {
    std::lock_guard lock(mImpl->mutex);
    mImpl->received.clear();
}

// Reads the file again on each call, so the digest follows changes on disk.
std::optional<std::string> DevServer::fileDigest(const std::string& relativePath) const {
    auto bytes = readServedFile(mImpl->options.dataDir, relativePath);
    if (!bytes) return std::nullopt;
    return md5Hex(*bytes);
}

}  // namespace devserver
