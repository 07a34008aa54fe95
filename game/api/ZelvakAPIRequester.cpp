/*
 * Packs the data into an envelope, posts it and steers the completion back to whoever asked. The
 * free functions forward to one shared instance, whose state is mWaiting and mListener. request()
 * sets both once the post is accepted, take() clears both on completion, and forget() clears only
 * the listener. The flag, not the pointer, therefore decides whether a new call is admitted.
 */
#include "game/api/ZelvakAPIRequester.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/net/HttpResponse.h"
#include "game/api/RequestEnvelope.h"
#include "game/api/URL.h"
#include "game/api/ZelvakAPIResponse.h"
#include "keltra/services/APIManager.h"

namespace Fenwaro::API {

namespace {

const std::vector<std::string> kHeaders{"Content-Type: application/msgpack; charset=utf-8"};

// Sits between every endpoint and the request manager: admits one call at a time and routes its
// completion to the one listener waiting for it. Idle, or waiting for one completion; a forgotten
// listener leaves it waiting with nobody to tell.
class ZelvakAPIRequester final : public Keltra::APIRequestListener {
public:
    static ZelvakAPIRequester& getInstance() {
        static ZelvakAPIRequester instance;
        return instance;
    }

    bool request(ZelvakAPIRequestListener* listener, int tag, const char* path, engine::Value data) {
        if (!listener || !path) return false;
        if (mWaiting) {
            engine::log(engine::LogLevel::Info,
                        std::string("API: call to ") + path + " refused, another call is in flight");
            return false;
        }
        // The base already ends in a slash, so `path` is given without a leading one: "host/v1/"
        // and "a/b" make "host/v1/a/b".
        const std::string url = URL::APIServerDomain() + path;
        const std::string body = packRequestEnvelope(std::move(data));
        // The request manager gets this object as its listener, not the caller's. That is why
        // forget() can detach a caller without touching the post itself.
        if (!Keltra::APIManager::getInstance()->requestPOST(this, tag, url, body.data(), body.size(),
                                                            kHeaders)) {
            engine::log(engine::LogLevel::Info,
                        std::string("API: call to ") + path + " refused, its address is still in flight");
            return false;
        }
        // Set only after acceptance, because a refused post brings no completion and the requester
        // would stay blocked.
        mWaiting = true;
        mListener = listener;
        return true;
    }

    // A listener other than the current one is ignored, so this may be called whether or not a
    // call is in flight. mWaiting is left alone on purpose.
    void forget(ZelvakAPIRequestListener* listener) {
        if (listener && mListener == listener) mListener = nullptr;
    }

    bool isWaiting() const { return mWaiting; }

    // Clears the bookkeeping only; a post already handed to the request manager is not cancelled
    // here.
    void reset() {
        mWaiting = false;
        mListener = nullptr;
    }

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override {
        ZelvakAPIRequestListener* listener = take();
        if (listener) listener->onAPIRequestSucceeded(tag, response);
    }

    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override {
        ZelvakAPIRequestListener* listener = take();
        if (!listener) return;
        // An undecodable body reads as a server error, not as an expired session.
        const int status = getZelvakAPIStatusCode(convertResponseToValueMap(response), 500);
        // Either source of a 401 is enough. HTTP 401 with an unreadable body gives status 500 but
        // still matches through the HTTP code; HTTP 500 with a header status of 401 matches
        // through the header. HTTP 503 with an unreadable body matches neither and is a plain
        // failure.
        if (status == kStatusUnauthorized || (response && response->getStatusCode() == kStatusUnauthorized)) {
            listener->onAPIRequestAuthFailed(tag, response);
        } else {
            listener->onAPIRequestFailed(tag, response);
        }
    }

private:
    ZelvakAPIRequester() = default;

    // Back to idle before any listener code runs, so the listener may send its next call at once.
    ZelvakAPIRequestListener* take() {
        ZelvakAPIRequestListener* listener = mListener;
        mWaiting = false;
        mListener = nullptr;
        return listener;
    }

    // True from an accepted post until its completion or a reset. It is separate from mListener
    // because a null listener may also mean a forgotten one, with the call still running.
    bool mWaiting = false;
    ZelvakAPIRequestListener* mListener = nullptr;  // not owned
};

void resetRequester() {
    ZelvakAPIRequester::getInstance().reset();
}
engine::ResetOnTestStart gReset{"ZelvakAPIRequester", &resetRequester};

}  // namespace

bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path) {
    return requestZelvakAPI(listener, tag, path, engine::ValueMap());
}

bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path,
                      const engine::ValueMap& data) {
    // The Value is built from a const reference, so the move inside request() leaves the caller's
    // map intact. The array form below works the same way.
    return ZelvakAPIRequester::getInstance().request(listener, tag, path, engine::Value(data));
}

bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path,
                      const engine::ValueVector& data) {
    return ZelvakAPIRequester::getInstance().request(listener, tag, path, engine::Value(data));
}

void forgetZelvakAPIRequestListener(ZelvakAPIRequestListener* listener) {
    ZelvakAPIRequester::getInstance().forget(listener);
}

// Stays true after the listener was forgotten, until the completion arrives.
bool isZelvakAPIRequestPending() {
    return ZelvakAPIRequester::getInstance().isWaiting();
}

}  // namespace Fenwaro::API
