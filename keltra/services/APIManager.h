#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "keltra/services/APIRequestListener.h"
#include "keltra/services/InFlightRequests.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Keltra {

// Sends the game's GET and POST requests through the engine's HTTP client, lets one request per URL be
// in flight, and routes each completion to the listener that asked for it. Main thread only; the game
// uses the one instance of getInstance() for the whole process.
class APIManager : public engine::Ref {
public:
    struct RequestInfo {
        int tag = 0;
        APIRequestListener* listener = nullptr;  // not owned
    };

    // Created on first use and kept for the process.
    static APIManager* getInstance();

    // Sends through the given client (not owned; it must outlive this manager), or through the process's
    // client when null.
    explicit APIManager(engine::HttpClient* client = nullptr);

    // False, with nothing sent, when the URL is empty or a request to it is still in flight. The URL is
    // free again only after its listener has returned, so a re-send from inside the listener is refused.
    bool requestGET(APIRequestListener* listener, int tag, const std::string& url,
                    const std::vector<std::string>& headers);
    bool requestPOST(APIRequestListener* listener, int tag, const std::string& url, const char* body,
                     std::size_t length, const std::vector<std::string>& headers);

    // The completion of every request sent here.
    void onRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    bool isRequestInFlight(const std::string& url) const { return mRequestInfos.contains(url); }
    // A listener that goes away before its requests complete calls this; they then complete silently.
    void removeListener(APIRequestListener* listener);
    // Forgets every request in flight; their completions are then ignored.
    void clearRequests();

    // The body decoded as MessagePack; null when there is no response or the body is empty, truncated or
    // malformed.
    static engine::Value getValueFromMsgpackResponse(const engine::HttpResponse* response);

protected:
    ~APIManager() override;

private:
    bool send(APIRequestListener* listener, int tag, const std::string& url, bool post, const char* body,
              std::size_t length, const std::vector<std::string>& headers);
    engine::HttpClient* client() const;

    engine::HttpClient* mClient;
    InFlightRequests<RequestInfo> mRequestInfos;
    // Completions posted to the main thread hold this; it goes false when the manager is destroyed.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Keltra
