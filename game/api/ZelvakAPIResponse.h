#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {
class HttpResponse;
}

// Readers of a game-server answer: its decoded body and the status and message of its `header` map.
// Every reader takes a null response and any body (empty, truncated, not a map, fields of other kinds)
// and falls back to its default.
namespace Fenwaro::API {

inline constexpr int kStatusUnauthorized = 401;
inline constexpr int kStatusVersionUp = 409;
inline constexpr int kStatusMaintenance = 503;

// The body's top-level map; empty when the body is not a MessagePack map.
engine::ValueMap convertResponseToValueMap(const engine::HttpResponse* response);
// `header`/`status` as an integer; -1 when missing.
int getZelvakAPIStatusCodeFromResponse(const engine::HttpResponse* response);
// `header`/`error_message` when it is a string; "" otherwise.
std::string getErrorMessageFromResponse(const engine::HttpResponse* response);
// HTTP 503.
bool isMaintenance(const engine::HttpResponse* response);
// HTTP 409.
bool isVersionUp(const engine::HttpResponse* response);

// The same readers over a body already decoded, so a caller decodes once.
int getZelvakAPIStatusCode(const engine::ValueMap& body, int defaultValue);
std::string getErrorMessage(const engine::ValueMap& body);

}  // namespace Fenwaro::API
