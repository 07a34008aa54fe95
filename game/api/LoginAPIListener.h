#pragma once

namespace engine {
class HttpResponse;
}

namespace Fenwaro::API {

// Pages and scenes that log in again after an authentication failure hear the login's outcome here.
// Carries no ownership and is not deletable through this type.
class LoginAPIListener {
public:
    virtual void onLoginSucceeded(int tag, engine::HttpResponse* response) = 0;
    virtual void onLoginFailed(int tag, engine::HttpResponse* response) = 0;

protected:
    virtual ~LoginAPIListener() = default;
};

}  // namespace Fenwaro::API
