#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/platform/HostCalls.h"

namespace engine {

// What a host handler answers: nothing (void), a string, an int or a bool.
using HostResult = std::variant<std::monostate, std::string, int, bool>;
// Arguments reach handlers as text, in the order of the signature's parameters.
using HostArgs = std::vector<std::string>;

// Stands in for the phone's Java bridge: static host methods are looked up by (class, method, JNI
// signature) in a registry that the desktop host and tests fill. A call nobody answers, or answers with
// the wrong kind, gives the caller's fallback (the documented default of that call) and is logged once.
// Handlers run on the calling thread, outside the registry's lock, and may call the bridge themselves.
class HostBridge {
public:
    using Handler = std::function<HostResult(const HostArgs& args)>;

    static HostBridge& getInstance();

    // Replaces any earlier handler of the same call.
    void registerHandler(std::string_view className, std::string_view method, std::string_view signature,
                         Handler handler);
    // True when a handler was removed.
    bool unregister(std::string_view className, std::string_view method, std::string_view signature);
    // Removes every handler and forgets which missing calls were already logged.
    void clear();
    bool hasHandler(std::string_view className, std::string_view method, std::string_view signature) const;

    // The signature's return type must match the call (String, I, Z, V) and its parameter count the
    // arguments; otherwise nothing is called.
    std::string callString(std::string_view className, std::string_view method, std::string_view signature,
                           const HostArgs& args = {}, std::string_view fallback = {});
    int callInt(std::string_view className, std::string_view method, std::string_view signature,
                const HostArgs& args = {}, int fallback = 0);
    bool callBool(std::string_view className, std::string_view method, std::string_view signature,
                  const HostArgs& args = {}, bool fallback = false);
    void callVoid(std::string_view className, std::string_view method, std::string_view signature,
                  const HostArgs& args = {});

    // The documented calls with their documented defaults.
    std::string call(const host::StringCall& c, const HostArgs& args = {});
    int call(const host::IntCall& c, const HostArgs& args = {});
    void call(const host::VoidCall& c, const HostArgs& args = {});

    void registerHandler(const host::StringCall& c, Handler handler);
    void registerHandler(const host::IntCall& c, Handler handler);
    void registerHandler(const host::VoidCall& c, Handler handler);

private:
    HostBridge() = default;
    enum class Kind { Void, String, Int, Bool };
    // Runs the handler when the call is well formed and answered with the right kind; false else.
    bool invoke(Kind kind, std::string_view className, std::string_view method, std::string_view signature,
                const HostArgs& args, HostResult& result);
    void logOnceLocked(const std::string& key, const std::string& message);

    mutable std::mutex mMutex;
    std::unordered_map<std::string, Handler> mHandlers;
    std::set<std::string> mLogged;
};

}  // namespace engine
