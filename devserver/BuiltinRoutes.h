#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "devserver/Router.h"

namespace devserver {

class DevServer;

// The routes every instance has: served files, echoes for tests, and the fault-hook controls.
// Game endpoints are added by their own register functions beside this one.
void registerBuiltinRoutes(Router& router, const std::filesystem::path& dataDir, DevServer& server);

// The bytes of <dataDir>/files/<relativePath>; nothing for a missing file or a path that would leave
// that folder.
std::optional<std::string> readServedFile(const std::filesystem::path& dataDir,
                                          const std::string& relativePath);

}  // namespace devserver
