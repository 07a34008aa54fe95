/*
 * Sends requests over HTTP and leads each completion back to whoever asked for it. A record of tag
 * and listener, kept under the URL, is the link between the two halves: send() adds it after
 * handing the request to the client, and onRequestCompleted() finds it by the response's URL,
 * calls the listener, then erases it. A completion without a record is dropped, which is how
 * clearRequests() silences requests already on their way.
 */
#include "keltra/services/APIManager.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/net/HttpClient.h"
#include "keltra/services/MsgpackHelper.h"

namespace Keltra {

namespace {}  // namespace

APIManager* APIManager::getInstance() {
    // Never released: requests in flight call back into it until the process ends.
    static APIManager* instance = new APIManager();
    return instance;
}

namespace {
// Requests of a finished test are forgotten; their late completions then find no record.
void resetAPIManager() {
    APIManager::getInstance()->clearRequests();
}
engine::ResetOnTestStart gReset{"APIManager", &resetAPIManager};
}  // namespace

void APIManager::clearRequests() {
    mRequestInfos.clear();
}

APIManager::APIManager(engine::HttpClient* client) : mClient(client) {}

// The callbacks hold their own share of this flag, so it outlives the manager: a completion
// arriving later reads false and does not touch the destroyed object.
APIManager::~APIManager() {
    *mAlive = false;
}

engine::HttpClient* APIManager::client() const {
    return mClient ? mClient : engine::HttpClient::getInstance();
}

bool APIManager::requestGET(APIRequestListener* listener, int tag, const std::string& url,
                            const std::vector<std::string>& headers) {
    return send(listener, tag, url, false, nullptr, 0, headers);
}

bool APIManager::requestPOST(APIRequestListener* listener, int tag, const std::string& url, const char* body,
                             std::size_t length, const std::vector<std::string>& headers) {
    return send(listener, tag, url, true, body, length, headers);
}

bool APIManager::send(APIRequestListener* listener, int tag, const std::string& url, bool post,
                      const char* body, std::size_t length, const std::vector<std::string>& headers) {
    // Checked before anything is built: with two requests under one URL, a completion could not
    // tell which listener it belongs to.
    if (!mRequestInfos.canSend(url)) return false;

    engine::HttpRequest request;
    request.setUrl(url);
    request.setMethod(post ? engine::HttpRequest::Method::Post : engine::HttpRequest::Method::Get);
    request.setHeaders(headers);
    // A POST with a null pointer or zero length is still sent, only without a body.
    if (post && body && length > 0) request.setBody(body, length);
    request.setCallback([this, alive = mAlive](engine::HttpClient* c, engine::HttpResponse* response) {
        if (*alive) onRequestCompleted(c, response);
    });

    engine::HttpClient* http = client();
    http->enableCookies();
    http->send(std::move(request));

    // Recording after the send relies on completions arriving in a later turn of the main thread;
    // one delivered inside send() would find no record and be dropped.
    mRequestInfos.add(url, RequestInfo{tag, listener});
    return true;
}

void APIManager::onRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->getRequest()) return;
    const std::string url = response->getRequest()->getUrl();
    if (url.empty()) return;
    // A copy: the listener may send other requests. The URL stays taken until the listener returns.
    const std::optional<RequestInfo> found = mRequestInfos.find(url);
    if (!found) return;
    const RequestInfo& info = *found;
    if (!response->isSucceeded()) {
        engine::log(engine::LogLevel::Info, "API request to " + engine::HttpRequest::urlForLog(url) +
                                                " failed (status " +
                                                std::to_string(response->getStatusCode()) + ")");
    }
    // A request sent with a null listener also gets this far: a failure has been logged above, and
    // its URL is freed below.
    if (info.listener) {
        if (response->isSucceeded()) {
            info.listener->onAPIRequestSucceeded(info.tag, response);
        } else {
            info.listener->onAPIRequestFailed(info.tag, response);
        }
    }
    mRequestInfos.erase(url);
}

void APIManager::removeListener(APIRequestListener* listener) {
    mRequestInfos.forgetListener(listener);
}

engine::Value APIManager::getValueFromMsgpackResponse(const engine::HttpResponse* response) {
    if (!response) return engine::Value();
    const std::string& body = response->getBody();
    engine::Value value;
    std::string error;
    // A response without a request is decoded all the same; only the log message loses its URL.
    if (!MsgpackHelper::decode(body.data(), body.size(), value, &error)) {
        const engine::HttpRequest* request = response->getRequest();
        engine::log(engine::LogLevel::Warning,
                    "API response" + (request ? " from " + request->getUrlForLog() : std::string()) +
                        " is not usable MessagePack (" + std::to_string(body.size()) + " bytes): " + error);
    }
    return value;
}

}  // namespace Keltra
