/*
 * Picks the handler for a request from the registered routes and gives handlers their view of
 * headers and query parameters. Dispatch compares the path with the routes in the order they were
 * added, keeps the best match and fills pathTail before the handler runs. The route list has no
 * lock, so adding must be finished before several threads dispatch.
 */
#include "devserver/Router.h"

#include <strings.h>

namespace devserver {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one key or value. "%41" becomes 4 * 16 + 1 = 65, "A"; an incomplete or non-hex escape
// such as "%4" is copied unchanged.
std::string percentDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::string Request::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    }
    return {};
}

// Splits the raw query first and decodes the pieces afterwards, so an encoded "%26" inside a value
// does not end it. The first match wins, and a key without "=" gives "" and not the fallback.
std::string Request::queryParam(const std::string& name, const std::string& fallback) const {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(start, end - start);
        std::size_t eq = part.find('=');
        std::string key = percentDecode(part.substr(0, eq));
        if (key == name) return eq == std::string::npos ? std::string() : percentDecode(part.substr(eq + 1));
        start = end + 1;
    }
    return fallback;
}

void Router::add(const std::string& method, const std::string& pattern, Handler handler) {
    const bool prefix = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, "/*") == 0;
    mRoutes.push_back(
        Route{method, prefix ? pattern.substr(0, pattern.size() - 1) : pattern, prefix, std::move(handler)});
}

bool Router::dispatch(Request& request, Response& response) const {
    const Route* best = nullptr;
    bool pathKnown = false;
    for (const Route& r : mRoutes) {
        const bool matches =
            r.prefix ? request.path.compare(0, r.pattern.size(), r.pattern) == 0 : request.path == r.pattern;
        if (!matches) continue;
        // Noted before the method is compared, to tell 405 from 404.
        pathKnown = true;
        if (r.method != request.method) continue;
        if (!best || (!r.prefix && best->prefix) ||
            (r.prefix == best->prefix && r.pattern.size() >= best->pattern.size())) {
            // Equal lengths that both match are the same pattern: the later route wins.
            best = &r;
        }
    }
    if (!best) {
        response.status = pathKnown ? 405 : 404;
        response.contentType = "text/plain";
        response.body = pathKnown ? "method not allowed" : "not found";
        return false;
    }
    request.pathTail = best->prefix ? request.path.substr(best->pattern.size()) : std::string();
    best->handler(request, response);
    return true;
}

}  // namespace devserver
