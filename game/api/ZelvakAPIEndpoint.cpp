/*
 * Carries one call from send() to its completion. send() gives the requester the endpoint itself
 * as listener and keeps the real caller in mCaller. A success saves the raw body if a file is
 * named, decodes it, runs updateData() and then tells the caller; a failure runs onCallAbandoned()
 * first instead. A shared list of endpoints lets a departing listener be dropped from each of
 * them.
 */
#include "game/api/ZelvakAPIEndpoint.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/net/HttpResponse.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/quest/InterruptionFile.h"
#include "keltra/services/APIManager.h"

namespace Fenwaro::API {

namespace {
// A function-local static, so the list exists as soon as the first endpoint registers, whatever
// the order of static construction. It is complete before that endpoint is, so it also outlives a
// static endpoint, whose destructor still erases from it.
std::vector<ZelvakAPIEndpoint*>& endpoints() {
    static std::vector<ZelvakAPIEndpoint*> all;
    return all;
}
}  // namespace

ZelvakAPIEndpoint::ZelvakAPIEndpoint(const char* path, std::initializer_list<WriterStep> steps,
                                     const char* bodyFile)
    : mPath(path), mSteps(steps), mBodyFile(bodyFile) {
    // A test's fresh world starts with every endpoint idle.
    engine::ProcessState::registerReset(std::string("api-endpoint:") + path, [this] {
        mPending = false;
        mCaller = nullptr;
    });
    endpoints().push_back(this);
}

ZelvakAPIEndpoint::~ZelvakAPIEndpoint() {
    std::erase(endpoints(), this);
}

void ZelvakAPIEndpoint::forgetCallerEverywhere(ZelvakAPIRequestListener* listener) {
    if (!listener) return;
    // Covers listeners that called the requester directly. For calls sent through an endpoint the
    // requester holds the endpoint, so the loop below has to clear the caller there; mPending
    // stays set, which lets the answer still be applied.
    forgetZelvakAPIRequestListener(listener);
    for (ZelvakAPIEndpoint* endpoint : endpoints())
        if (endpoint->mCaller == listener) endpoint->mCaller = nullptr;
}

bool ZelvakAPIEndpoint::send(ZelvakAPIRequestListener* caller, int tag, const engine::ValueMap* data) {
    if (mPending || !caller) return false;
    const bool accepted =
        data ? requestZelvakAPI(this, tag, mPath, *data) : requestZelvakAPI(this, tag, mPath);
    // Pending state is set only for an accepted call: after a refusal no completion would come to
    // clear it, and the endpoint would refuse every later send().
    if (accepted) {
        mPending = true;
        mCaller = caller;
    }
    return accepted;
}

// Both fields are cleared before the caller is notified, so its callback may send through this
// same endpoint again.
ZelvakAPIRequestListener* ZelvakAPIEndpoint::takeCaller() {
    mPending = false;
    return std::exchange(mCaller, nullptr);
}

// The range is half-open and cut at the step count: with three steps, from 1 to 5 runs steps 1 and
// 2. An override can use it to do its own work between steps.
void ZelvakAPIEndpoint::runSteps(const engine::ValueMap& response, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to && i < mSteps.size(); ++i)
        mSteps[i](response);
}

void ZelvakAPIEndpoint::updateData(const engine::ValueMap& response) {
    runSteps(response, 0, mSteps.size());
}

void ZelvakAPIEndpoint::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (!mPending) return;
    if (mBodyFile && response) {
        const std::string& body = response->getBody();
        // The battle can still run without its resume file; only a restart mid-quest loses it.
        if (!Data::InterruptionFile::saveBody(mBodyFile, body.data(), body.size()))
            engine::log(engine::LogLevel::Warning, std::string("api: could not save ") + mBodyFile);
    }
    // A body that does not decode to a map still counts as a success and reaches the steps as an
    // empty map. mPending is still true here, so a send() on this endpoint from within a step is
    // refused.
    updateData(decodeResponse(response));
    if (ZelvakAPIRequestListener* caller = takeCaller()) caller->onAPIRequestSucceeded(tag, response);
}

void ZelvakAPIEndpoint::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    if (!mPending) return;
    // Called before takeCaller(), so an override still sees the call as pending.
    onCallAbandoned();
    if (ZelvakAPIRequestListener* caller = takeCaller()) caller->onAPIRequestFailed(tag, response);
}

void ZelvakAPIEndpoint::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    if (!mPending) return;
    onCallAbandoned();
    if (ZelvakAPIRequestListener* caller = takeCaller()) caller->onAPIRequestAuthFailed(tag, response);
}

engine::ValueMap decodeResponse(const engine::HttpResponse* response) {
    if (!response) return {};
    engine::Value body = Keltra::APIManager::getValueFromMsgpackResponse(response);
    if (body.getType() != engine::Value::Type::Map) return {};
    return std::move(body.asValueMap());
}

}  // namespace Fenwaro::API
