/*
 * Fills the router with handlers for served files, their digests, echoes, a test cookie and the
 * hook controls. A handler reads the parsed request and writes only to the response it is given;
 * the digest and hook handlers also call back into the server object. File bytes and digests go
 * through the same path check in readServedFile, so both routes refuse the same paths.
 * Registration has to happen before requests are served.
 */
#include "devserver/BuiltinRoutes.h"

#include <msgpack.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

#include "devserver/DevServer.h"

namespace devserver {

namespace fs = std::filesystem;

std::optional<std::string> readServedFile(const fs::path& dataDir, const std::string& relativePath) {
    // An empty dataDir would make "files" resolve against the working directory. A leading slash
    // would make root / rel drop root altogether, and a NUL would cut the name short in the system
    // call.
    if (dataDir.empty() || relativePath.empty() || relativePath.front() == '/' ||
        relativePath.find('\0') != std::string::npos || relativePath.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    const fs::path rel(relativePath);
    // Compares whole components, so "a..b" passes while "a/../b" is refused even though it stays
    // inside the folder.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    std::error_code ec;
    // Both paths are made canonical, so the prefix test below still holds when dataDir is itself
    // reached through a link. A path that does not exist sets ec instead of throwing.
    const fs::path root = fs::canonical(dataDir / "files", ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(root / rel, ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    // A symbolic link out of the folder is refused as well.
    auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // The comparison goes by component, not by character: with root /d/files, the file /d/files2/x
    // stops at "files2" and is refused.
    if (rootEnd != root.end()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Decodes with the library's own object model and packs it again, so a test sees what the server
// understood, independently of the client's packer.
void echoMsgpack(const Request& req, Response& res) {
    try {
        // A 10-byte body allows arrays of 10 items, maps of 6 pairs and strings of 10 bytes. An
        // empty body makes unpack throw and so ends as status 400.
        const std::size_t n = req.body.size();
        // Limits tied to the body size: a length field cannot make the server reserve more than the
        // body could fill.
        msgpack::unpack_limit limit(n, n / 2 + 1, n, n, n, 64);
        msgpack::object_handle handle = msgpack::unpack(req.body.data(), n, nullptr, nullptr, limit);
        msgpack::sbuffer out;
        msgpack::pack(out, handle.get());
        res.contentType = "application/msgpack";
        res.body.assign(out.data(), out.size());
    } catch (const std::exception& e) {
        res.status = 400;
        res.body = std::string("not MessagePack: ") + e.what();
    }
}

bool flag(const Request& req, const char* name) {
    const std::string v = req.queryParam(name);
    return v == "1" || v == "true";
}

}  // namespace

// dataDir is copied into its handler because the parameter may be gone by the time a request
// arrives. The server is held by reference and must outlive the router's use.
void registerBuiltinRoutes(Router& router, const fs::path& dataDir, DevServer& server) {
    router.get("/files/*", [dataDir](const Request& req, Response& res) {
        auto bytes = readServedFile(dataDir, req.pathTail);
        if (!bytes) {
            res.status = 404;
            res.body = "no such file";
            return;
        }
        res.contentType = "application/octet-stream";
        res.body = std::move(*bytes);
    });
    router.get("/_devserver/digest/*", [&server](const Request& req, Response& res) {
        auto digest = server.fileDigest(req.pathTail);
        if (!digest) {
            res.status = 404;
            res.body = "no such file";
            return;
        }
        res.body = *digest;
    });

    router.post("/echo/msgpack", echoMsgpack);
    auto raw = [](const Request& req, Response& res) {
        const std::string type = req.header("Content-Type");
        res.contentType = type.empty() ? "application/octet-stream" : type;
        res.body = req.body;
    };
    router.get("/echo/raw", raw);
    router.post("/echo/raw", raw);
    router.get("/echo/path/*", [](const Request& req, Response& res) { res.body = req.pathTail; });
    router.get("/cookie/set", [](const Request& req, Response& res) {
        // With name=a and value=1 the header reads "a=1; Path=/; Max-Age=3600"; without a name the
        // cookie is called "fw".
        res.headers.emplace_back("Set-Cookie", req.queryParam("name", "fw") + "=" + req.queryParam("value") +
                                                   "; Path=/; Max-Age=3600");
        res.body = "ok";
    });

    // Fault hooks for the stand-alone program; tests call DevServer::setHook directly.
    router.post("/_devserver/hook", [&server](const Request& req, Response& res) {
        const std::string path = req.queryParam("path");
        // Hooks are looked up by the exact request path, which starts with a slash, so another
        // form would never match.
        if (path.empty() || path.front() != '/') {
            res.status = 400;
            res.body = "path must start with /";
            return;
        }
        DevServer::Hook hook;
        // atoi gives 0 for text that is not a number: no delay, the route's own status, or, for
        // times, a hook that never applies. Leaving times out gives -1, which has no limit.
        hook.delay = std::chrono::milliseconds(std::atoi(req.queryParam("delay_ms", "0").c_str()));
        hook.status = std::atoi(req.queryParam("status", "0").c_str());
        hook.drop = flag(req, "drop");
        hook.truncate = flag(req, "truncate");
        hook.corrupt = flag(req, "corrupt");
        hook.times = std::atoi(req.queryParam("times", "-1").c_str());
        // An empty request body means that the route's own body is kept, not that it is replaced
        // by an empty one.
        if (!req.body.empty()) hook.body = req.body;
        server.setHook(path, std::move(hook));
        res.body = "ok";
    });
    router.post("/_devserver/clear-hooks", [&server](const Request&, Response& res) {
        server.clearHooks();
        res.body = "ok";
    });
}

}  // namespace devserver
