#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace Keltra {

// The requests a sender has in flight, at most one per URL, each with the record its completion needs
// (tag, listener, ...). Shared by the request manager and the downloader; `Info` has a `listener`
// member. Main thread only.
template <class Info>
class InFlightRequests {
public:
    explicit InFlightRequests(std::size_t expectedUrls = 10) { mByUrl.reserve(expectedUrls); }

    // False for an empty URL, whose completion could never be matched (it would stay blocked for
    // good), and for one already in flight.
    bool canSend(const std::string& url) const { return !url.empty() && !contains(url); }
    bool contains(const std::string& url) const { return mByUrl.count(url) != 0; }
    void add(const std::string& url, Info info) { mByUrl.insert_or_assign(url, std::move(info)); }

    // A copy of the record, so a listener that sends again cannot invalidate it; nullopt when none.
    std::optional<Info> find(const std::string& url) const {
        auto it = mByUrl.find(url);
        if (it == mByUrl.end()) return std::nullopt;
        return it->second;
    }
    // Removes the record and hands it back; nullopt when none.
    std::optional<Info> take(const std::string& url) {
        auto it = mByUrl.find(url);
        if (it == mByUrl.end()) return std::nullopt;
        Info info = std::move(it->second);
        mByUrl.erase(it);
        return info;
    }
    void erase(const std::string& url) { mByUrl.erase(url); }

    // The listener's requests still complete, but nobody is told.
    template <class Listener>
    void forgetListener(const Listener* listener) {
        for (auto& entry : mByUrl) {
            if (entry.second.listener == listener) entry.second.listener = nullptr;
        }
    }
    void clear() { mByUrl.clear(); }
    std::size_t size() const { return mByUrl.size(); }

private:
    std::unordered_map<std::string, Info> mByUrl;
};

}  // namespace Keltra
