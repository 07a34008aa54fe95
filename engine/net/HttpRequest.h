#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request as handed to the HttpClient: what to send and whom to tell. The client keeps its own
// copy once sent, so the caller's object may go away at once.
class HttpRequest {
public:
    enum class Method { Get, Post };
    // Runs on the main thread, after the send call has returned. The response (and its request) live only
    // for the call; copy what must outlive it.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setUrl(std::string url) { mUrl = std::move(url); }
    const std::string& getUrl() const { return mUrl; }
    // The form of a URL that logs show: where a request went, not what it carried (the query and
    // fragment may hold identifiers).
    static std::string urlForLog(std::string_view url) {
        return std::string(url.substr(0, std::min(url.find_first_of("?#"), url.size())));
    }
    std::string getUrlForLog() const { return urlForLog(mUrl); }

    void setMethod(Method method) { mMethod = method; }
    Method getMethod() const { return mMethod; }

    // Complete header lines ("Name: value"), sent in this order.
    void setHeaders(std::vector<std::string> headers) { mHeaders = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }

    // The body of a POST (copied); ignored for GET.
    void setBody(const char* data, std::size_t size) { mBody.assign(data, size); }
    void setBody(std::string body) { mBody = std::move(body); }
    const std::string& getBody() const { return mBody; }

    void setCallback(Callback callback) { mCallback = std::move(callback); }
    const Callback& getCallback() const { return mCallback; }

    // Zero means the client's default. The transfer limit covers the whole request, connect included.
    void setConnectTimeout(std::chrono::milliseconds timeout) { mConnectTimeout = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return mConnectTimeout; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { mTransferTimeout = timeout; }
    std::chrono::milliseconds getTransferTimeout() const { return mTransferTimeout; }

private:
    std::string mUrl;
    Method mMethod = Method::Get;
    std::vector<std::string> mHeaders;
    std::string mBody;
    Callback mCallback;
    std::chrono::milliseconds mConnectTimeout{0};
    std::chrono::milliseconds mTransferTimeout{0};
};

}  // namespace engine
