#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

// The outcome of one HttpRequest, handed to its callback on the main thread. Status and body are kept on
// failure too, so callers can read an error answer from the server.
class HttpResponse {
public:
    HttpResponse(std::shared_ptr<const HttpRequest> request, bool succeeded, long statusCode,
                 std::string body, std::string errorText)
        : mRequest(std::move(request)),
          mSucceeded(succeeded),
          mStatusCode(statusCode),
          mBody(std::move(body)),
          mErrorText(std::move(errorText)) {}

    // The request as it was sent; null only for responses built by hand without one.
    const HttpRequest* getRequest() const { return mRequest.get(); }
    // The transport worked and the status is 2xx.
    bool isSucceeded() const { return mSucceeded; }
    // The HTTP status, or 0 when no status line arrived.
    long getStatusCode() const { return mStatusCode; }
    // The whole body as received (bytes, not necessarily text).
    const std::string& getBody() const { return mBody; }
    // Why the request failed ("" on success); never contains the request body.
    const std::string& getErrorText() const { return mErrorText; }

private:
    std::shared_ptr<const HttpRequest> mRequest;
    bool mSucceeded;
    long mStatusCode;
    std::string mBody;
    std::string mErrorText;
};

}  // namespace engine
