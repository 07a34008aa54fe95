#pragma once

#include "engine/base/Value.h"
#include "game/api/ZelvakAPIRequestListener.h"

// The one road to the game server. Each form wraps `data` into the envelope (RequestEnvelope.h), posts
// it to URL::APIServerDomain() + path and lets one call be in flight: true when posted; false, with
// nothing remembered and no completion to come, when a call is still pending, the URL is still in flight
// in the request manager, or listener or path is null. The completion reaches the listener on the main
// thread: success for HTTP 2xx (whatever the header's status says); an authentication failure when the
// header's status or the HTTP code is 401; else a failure. The pending slot is cleared before the
// listener runs, so it may send the next call from there. The HTTP client's time-outs end a call that
// hangs as a failure. Main thread only.
namespace Fenwaro::API {

// An empty `data` map.
bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path);
bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path,
                      const engine::ValueMap& data);
// `data` as an array.
bool requestZelvakAPI(ZelvakAPIRequestListener* listener, int tag, const char* path,
                      const engine::ValueVector& data);

// For a listener that goes away with its call in flight: the completion then reaches nobody. The call
// still holds the requester until it completes or times out, so its answer cannot reach a later caller.
void forgetZelvakAPIRequestListener(ZelvakAPIRequestListener* listener);

// A call is in flight.
bool isZelvakAPIRequestPending();

}  // namespace Fenwaro::API
