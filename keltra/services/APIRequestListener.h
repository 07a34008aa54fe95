#pragma once

namespace engine {
class HttpResponse;
}

namespace Keltra {

// Receives the outcome of a request sent through Keltra::APIManager, with the tag it was sent with.
// The response belongs to the caller and lives only for the call. Not deletable through this type.
class APIRequestListener {
public:
    virtual void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) = 0;
    virtual void onAPIRequestFailed(int tag, engine::HttpResponse* response) = 0;

protected:
    virtual ~APIRequestListener() = default;
};

}  // namespace Keltra
