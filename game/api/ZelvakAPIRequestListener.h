#pragma once

#include "keltra/services/APIRequestListener.h"

namespace Fenwaro::API {

// What every endpoint and every requesting screen implements: the request manager's success and
// failure, plus the failure that means the session is no longer valid (the screen logs in again).
// Carries no ownership and is not deletable through this type; a listener that goes away with a call
// in flight tells the requester (forgetZelvakAPIRequestListener).
class ZelvakAPIRequestListener : public Keltra::APIRequestListener {
public:
    virtual void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) = 0;

protected:
    virtual ~ZelvakAPIRequestListener() = default;
};

}  // namespace Fenwaro::API
