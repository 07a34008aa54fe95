/*
 * Routes named calls from the game to handlers held in a table, where one text key stands for
 * class, method and signature. The typed callers and the overloads for HostCalls.h constants
 * funnel into invoke, which checks the signature against the kind of call and the argument count,
 * finds the handler, runs it and checks its answer. When a step fails, invoke logs once for that
 * key and returns false, and the caller gives its fallback. The mutex covers the handler table and
 * the set of logged keys, but is released while a handler runs.
 */
#include "engine/platform/HostBridge.h"

#include <exception>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

namespace engine {

namespace {

// The signature is part of the key, so overloads of one method stay apart. For kGetNetworkState in
// the default package the key is "org/fenwaro/app/PlatformUtils.getNetworkState ()I"; the 2 extra
// bytes reserved are the dot and the space.
std::string keyOf(std::string_view className, std::string_view method, std::string_view signature) {
    std::string key;
    key.reserve(className.size() + method.size() + signature.size() + 2);
    key.append(className).append(1, '.').append(method).append(1, ' ').append(signature);
    return key;
}

// returnType is a view into the text that was parsed, so it must not outlive the caller's
// signature string.
struct Signature {
    std::size_t parameters = 0;
    std::string_view returnType;
};

// Skips one JNI field type ("I", "[B", "Ljava/lang/String;"); false when it is malformed.
bool skipType(std::string_view text, std::size_t& at) {
    // Array brackets belong to the element type after them, so "[[I" is skipped as one type and
    // counts as one parameter.
    while (at < text.size() && text[at] == '[')
        ++at;
    if (at >= text.size()) return false;
    const char c = text[at];
    if (c == 'L') {
        const std::size_t end = text.find(';', at);
        // Needs a closing ';' and at least one character of class name: "L;" is malformed.
        if (end == std::string_view::npos || end == at + 1) return false;
        at = end + 1;
        return true;
    }
    // 'V' is not in this list, so void is refused as a parameter or array element; parseSignature
    // accepts it separately as a return type.
    if (std::string_view("ZBCSIJFD").find(c) == std::string_view::npos) return false;
    ++at;
    return true;
}

// Counts parameters by skipping one type at a time. For "(Ljava/lang/String;I)V", at goes from 1
// to 19 to 20, where it meets ')', giving two parameters and return type "V".
std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    Signature sig;
    std::size_t at = 1;
    while (at < text.size() && text[at] != ')') {
        if (!skipType(text, at)) return std::nullopt;
        ++sig.parameters;
    }
    if (at >= text.size()) return std::nullopt;
    sig.returnType = text.substr(at + 1);
    std::size_t end = at + 1;
    if (sig.returnType == "V") return sig;
    // The return type must be one type that fills the rest of the text, so "()" and "()II" are
    // both refused.
    if (!skipType(text, end) || end != text.size()) return std::nullopt;
    return sig;
}

// The index is the position in HostResult, so these cases must keep the order of its alternatives.
const char* kindName(std::size_t index) {
    switch (index) {
        case 0:
            return "nothing";
        case 1:
            return "a string";
        case 2:
            return "an int";
        default:
            return "a bool";
    }
}

}  // namespace

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

namespace {
void resetHostBridge() {
    HostBridge::getInstance().clear();
}
ResetOnTestStart gReset{"HostBridge", &resetHostBridge};
}  // namespace

void HostBridge::registerHandler(std::string_view className, std::string_view method,
                                 std::string_view signature, Handler handler) {
    std::lock_guard lock(mMutex);
    // An empty handler removes the entry, so the table never holds an empty function and invoke
    // can call what it finds without testing it.
    if (handler) {
        mHandlers[keyOf(className, method, signature)] = std::move(handler);
    } else {
        mHandlers.erase(keyOf(className, method, signature));
    }
}

bool HostBridge::unregister(std::string_view className, std::string_view method, std::string_view signature) {
    std::lock_guard lock(mMutex);
    return mHandlers.erase(keyOf(className, method, signature)) > 0;
}

void HostBridge::clear() {
    std::lock_guard lock(mMutex);
    mHandlers.clear();
    // Forgetting the logged keys lets a call that still has no handler be reported again.
    mLogged.clear();
}

bool HostBridge::hasHandler(std::string_view className, std::string_view method,
                            std::string_view signature) const {
    std::lock_guard lock(mMutex);
    return mHandlers.count(keyOf(className, method, signature)) > 0;
}

// The caller must hold mMutex. All reasons for failure share one entry per key: once a call was
// logged as unanswered, a later wrong answer to it adds no second message.
void HostBridge::logOnceLocked(const std::string& key, const std::string& message) {
    if (mLogged.insert(key).second) log(LogLevel::Warning, message);
}

// result is meaningful only when this returns true; a handler's answer of the wrong kind is left
// in it, and the callers then ignore it.
bool HostBridge::invoke(Kind kind, std::string_view className, std::string_view method,
                        std::string_view signature, const HostArgs& args, HostResult& result) {
    const std::string key = keyOf(className, method, signature);
    Handler handler;
    {
        std::lock_guard lock(mMutex);
        const auto sig = parseSignature(signature);
        // Indexed by Kind, so the order must stay Void, String, Int, Bool.
        static constexpr std::string_view kReturn[] = {"V", "Ljava/lang/String;", "I", "Z"};
        if (!sig || sig->returnType != kReturn[static_cast<int>(kind)]) {
            logOnceLocked(key,
                          "HostBridge: " + key + " does not fit the kind of call made; using the default");
            return false;
        }
        if (sig->parameters != args.size()) {
            logOnceLocked(key, "HostBridge: " + key + " called with " + std::to_string(args.size()) +
                                   " arguments; using the default");
            return false;
        }
        auto it = mHandlers.find(key);
        if (it == mHandlers.end()) {
            logOnceLocked(key, "HostBridge: the host does not answer " + key + "; using the default");
            return false;
        }
        // Copied so that it can run after the lock is released, even if another thread, or the
        // handler itself, replaces or removes the entry meanwhile. Running it under this
        // non-recursive mutex would deadlock as soon as it called the bridge.
        handler = it->second;
    }
    // An exception in a handler ends here and turns into the caller's fallback instead of
    // unwinding through the game.
    try {
        result = handler(args);
    } catch (const std::exception& e) {
        std::lock_guard lock(mMutex);
        logOnceLocked(key,
                      "HostBridge: the handler of " + key + " failed: " + e.what() + "; using the default");
        return false;
    } catch (...) {
        std::lock_guard lock(mMutex);
        logOnceLocked(key, "HostBridge: the handler of " + key + " failed; using the default");
        return false;
    }
    // Kind follows the order of HostResult's alternatives; whatever a void call answers is dropped.
    if (kind != Kind::Void && result.index() != static_cast<std::size_t>(kind)) {
        std::lock_guard lock(mMutex);
        logOnceLocked(key, "HostBridge: the handler of " + key + " answered " + kindName(result.index()) +
                               "; using the default");
        return false;
    }
    return true;
}

std::string HostBridge::callString(std::string_view className, std::string_view method,
                                   std::string_view signature, const HostArgs& args,
                                   std::string_view fallback) {
    HostResult result;
    if (!invoke(Kind::String, className, method, signature, args, result)) return std::string(fallback);
    // The get cannot throw, because invoke returned true only after checking that the string
    // alternative is held.
    return std::get<std::string>(std::move(result));
}

int HostBridge::callInt(std::string_view className, std::string_view method, std::string_view signature,
                        const HostArgs& args, int fallback) {
    HostResult result;
    if (!invoke(Kind::Int, className, method, signature, args, result)) return fallback;
    return std::get<int>(result);
}

bool HostBridge::callBool(std::string_view className, std::string_view method, std::string_view signature,
                          const HostArgs& args, bool fallback) {
    HostResult result;
    if (!invoke(Kind::Bool, className, method, signature, args, result)) return fallback;
    return std::get<bool>(result);
}

void HostBridge::callVoid(std::string_view className, std::string_view method, std::string_view signature,
                          const HostArgs& args) {
    HostResult result;
    // A void call has no fallback to give, so the success flag is dropped; failures show up only
    // in the log.
    invoke(Kind::Void, className, method, signature, args, result);
}

// The fallback travels with the constant: an unanswered kGetAppVersionCode gives -1, an unanswered
// kGetNetworkState gives 0.
std::string HostBridge::call(const host::StringCall& c, const HostArgs& args) {
    return callString(c.className, c.method, c.signature, args, c.fallback);
}

int HostBridge::call(const host::IntCall& c, const HostArgs& args) {
    return callInt(c.className, c.method, c.signature, args, c.fallback);
}

void HostBridge::call(const host::VoidCall& c, const HostArgs& args) {
    callVoid(c.className, c.method, c.signature, args);
}

// Nothing checks here that the handler answers with a string; a wrong kind is noticed only when
// invoke sees the answer.
void HostBridge::registerHandler(const host::StringCall& c, Handler handler) {
    registerHandler(c.className, c.method, c.signature, std::move(handler));
}

void HostBridge::registerHandler(const host::IntCall& c, Handler handler) {
    registerHandler(c.className, c.method, c.signature, std::move(handler));
}

void HostBridge::registerHandler(const host::VoidCall& c, Handler handler) {
    registerHandler(c.className, c.method, c.signature, std::move(handler));
}

}  // namespace engine
