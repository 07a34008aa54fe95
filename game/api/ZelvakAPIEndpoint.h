#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/api/ZelvakAPIRequestListener.h"

namespace Fenwaro::API {

// One data-writer operation over the whole decoded answer.
using WriterStep = void (*)(const engine::ValueMap& response);

// What every server call shares: one pending caller at a time, the call sent through the requester with
// the endpoint itself as listener, and on success the answer applied to the mirror before the caller
// hears of it. A request while a call is pending is refused and changes nothing. A completion with
// no call pending (the endpoint was reset) is dropped. A caller that goes away first is forgotten
// (forgetCallerEverywhere): its call still completes and updates the mirror, unheard. Main
// thread only.
class ZelvakAPIEndpoint : public ZelvakAPIRequestListener {
public:
    ZelvakAPIEndpoint(const ZelvakAPIEndpoint&) = delete;
    ZelvakAPIEndpoint& operator=(const ZelvakAPIEndpoint&) = delete;

    bool isPending() const { return mPending; }
    const char* getPath() const { return mPath; }

    // The requester and every endpoint drop `listener` as their pending caller: for screens that go
    // away with a call in flight.
    static void forgetCallerEverywhere(ZelvakAPIRequestListener* listener);

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

protected:
    // `bodyFile`: the interruption file that gets the answer's body, byte for byte, before decoding.
    ZelvakAPIEndpoint(const char* path, std::initializer_list<WriterStep> steps,
                      const char* bodyFile = nullptr);
    ~ZelvakAPIEndpoint() override;

    // Sends `data` (the requester's empty-data form when null); the caller becomes pending when the
    // requester accepts.
    bool send(ZelvakAPIRequestListener* caller, int tag, const engine::ValueMap* data);
    bool send(ZelvakAPIRequestListener* caller, int tag, const engine::ValueMap& data) {
        return send(caller, tag, &data);
    }

    // The writer steps in order; endpoints that also apply an id remembered from the request override it.
    virtual void updateData(const engine::ValueMap& response);
    void runSteps(const engine::ValueMap& response, std::size_t from, std::size_t to) const;
    std::size_t stepCount() const { return mSteps.size(); }

    // Ends the pending call and hands back its caller: null when that caller was forgotten.
    ZelvakAPIRequestListener* takeCaller();
    // Runs when a pending call ends in a failure of either kind, before the caller hears of it.
    virtual void onCallAbandoned() {}

private:
    const char* mPath;
    std::vector<WriterStep> mSteps;
    const char* mBodyFile;
    bool mPending = false;
    ZelvakAPIRequestListener* mCaller = nullptr;
};

// The decoded body as a map; empty for a body that is not a MessagePack map.
engine::ValueMap decodeResponse(const engine::HttpResponse* response);

}  // namespace Fenwaro::API
