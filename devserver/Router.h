#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// A request as the local server's handlers see it, independent of the HTTP library underneath.
struct Request {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after "?", undecoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string pathTail;  // what a "/prefix/*" route matched after the prefix

    // The first header of that name (case-insensitive), or "".
    std::string header(const std::string& name) const;
    // A query parameter, percent-decoded, or `fallback` when absent.
    std::string queryParam(const std::string& name, const std::string& fallback = {}) const;
};

struct Response {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

using Handler = std::function<void(const Request&, Response&)>;

// The local server's routing table. Game endpoints, resource files and test helpers all register here;
// a pattern is an exact path or a prefix ending in "/*". Exact routes win over prefixes, longer
// prefixes over shorter ones; a later route of the same method and pattern replaces an earlier one.
class Router {
public:
    void add(const std::string& method, const std::string& pattern, Handler handler);
    void get(const std::string& pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void post(const std::string& pattern, Handler handler) { add("POST", pattern, std::move(handler)); }

    // Runs the matching handler; false (and a 404, or 405 for a known path) when none matches.
    bool dispatch(Request& request, Response& response) const;

private:
    struct Route {
        std::string method;
        std::string pattern;
        bool prefix;
        Handler handler;
    };
    std::vector<Route> mRoutes;
};

}  // namespace devserver
