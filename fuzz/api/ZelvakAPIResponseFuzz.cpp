// libFuzzer target: arbitrary bytes as a game-server answer through the response readers. None may
// crash, and they must agree with each other: a status or message only comes from a body that decodes
// to a map with a `header` map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "game/api/ZelvakAPIResponse.h"

// The readers never send; the request manager compiled in for its decoder links against these instead
// of the whole HTTP client.
namespace engine {
HttpClient* HttpClient::getInstance() {
    std::abort();
}
void HttpClient::send(HttpRequest) {
    std::abort();
}
void HttpClient::enableCookies(const std::string&) {
    std::abort();
}
}  // namespace engine

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the HTTP code, so the maintenance and version-up readers see both sides.
    const long codes[] = {0, 200, 401, 409, 500, 503};
    const long http = size > 0 ? codes[data[0] % 6] : 0;
    const std::string body(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    const engine::HttpResponse response(nullptr, http == 200, http, body, "");

    using namespace Fenwaro::API;
    const engine::ValueMap map = convertResponseToValueMap(&response);
    const int status = getZelvakAPIStatusCodeFromResponse(&response);
    const std::string message = getErrorMessageFromResponse(&response);
    if (status != getZelvakAPIStatusCode(map, -1) || message != getErrorMessage(map)) std::abort();
    if (map.empty() && (status != -1 || !message.empty())) std::abort();
    if (isMaintenance(&response) != (http == 503) || isVersionUp(&response) != (http == 409)) std::abort();
    return 0;
}
