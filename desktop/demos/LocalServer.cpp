// The in-process local server the page demos play against.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "desktop/demos/Demos.h"
#include "devserver/DevServer.h"
#include "engine/base/Log.h"

namespace demos {

// The caller owns the returned server. The API address is put in the environment only after a
// successful start, replacing any earlier value; on failure the result is null and the environment
// is left as it was.
std::unique_ptr<devserver::DevServer> startLocalServer() {
    devserver::DevServer::Options options;
    options.dataDir = std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data";
    auto server = std::make_unique<devserver::DevServer>(options);
    if (!server->start()) {
        engine::log(engine::LogLevel::Error, "demo: the local server did not start");
        return nullptr;
    }
    ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);
    return server;
}

}  // namespace demos
