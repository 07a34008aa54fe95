/*
 * Decodes an answer and reads the status and message from its "header" map, with a default at each
 * level that can be missing. The readers that take a response decode it and pass the map to the
 * map-based ones. The maintenance and version checks don't decode at all and look only at the HTTP
 * code.
 */
#include "game/api/ZelvakAPIResponse.h"

#include "engine/net/HttpResponse.h"
#include "keltra/services/APIManager.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::API {

using Keltra::ValueHelper;

namespace {
// The result points into `body`, so it is valid only while that map lives unchanged. Null covers
// both a missing header and one that is not a map.
const engine::Value* headerOf(const engine::ValueMap& body) {
    auto it = body.find("header");
    return it != body.end() && it->second.getType() == engine::Value::Type::Map ? &it->second : nullptr;
}
}  // namespace

engine::ValueMap convertResponseToValueMap(const engine::HttpResponse* response) {
    engine::Value value = Keltra::APIManager::getValueFromMsgpackResponse(response);
    if (value.getType() != engine::Value::Type::Map) return {};
    return std::move(value.asValueMap());
}

// The default serves for a missing header as well as for a header without a status: with 500
// given, both yield 500.
int getZelvakAPIStatusCode(const engine::ValueMap& body, int defaultValue) {
    const engine::Value* header = headerOf(body);
    return header ? ValueHelper::getInt(header->asValueMap(), "status", defaultValue) : defaultValue;
}

std::string getErrorMessage(const engine::ValueMap& body) {
    const engine::Value* header = headerOf(body);
    return header ? ValueHelper::getString(header->asValueMap(), "error_message", "") : std::string();
}

// Decodes the body on each call; for both status and message, decode once and use the map forms.
int getZelvakAPIStatusCodeFromResponse(const engine::HttpResponse* response) {
    return getZelvakAPIStatusCode(convertResponseToValueMap(response), -1);
}

std::string getErrorMessageFromResponse(const engine::HttpResponse* response) {
    return getErrorMessage(convertResponseToValueMap(response));
}

// Goes by the HTTP code alone: a 503 in the header of an HTTP 200 answer does not count.
bool isMaintenance(const engine::HttpResponse* response) {
    return response && response->getStatusCode() == kStatusMaintenance;
}

bool isVersionUp(const engine::HttpResponse* response) {
    return response && response->getStatusCode() == kStatusVersionUp;
}

}  // namespace Fenwaro::API
