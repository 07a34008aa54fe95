#include "tests/flows/support/FreshInstall.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <chrono>
#include <cstdlib>

#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DesktopHost.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"

namespace flows {

namespace {
std::filesystem::path sourceDir() {
    const char* source = std::getenv("FENWARO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".");
}
}  // namespace

FreshInstall::FreshInstall(Options options) : mOptions(std::move(options)) {}

FreshInstall::~FreshInstall() {
    stop();
}

bool FreshInstall::start() {
    devserver::DevServer::Options options;
    options.dataDir = sourceDir() / "devserver" / "data";
    options.game.database = mOptions.database;
    options.game.clock = [] { return kServerNow; };
    mServer = std::make_unique<devserver::DevServer>(options);
    if (!mServer->start()) return false;
    pointGameAtServer();
    return true;
}

void FreshInstall::pointGameAtServer() const {
    engine::Files::getInstance().setWritablePath(mOptions.writableDir.string() + "/");
    engine::SettingsStore::getInstance().setFilePath(mOptions.writableDir / "settings.json");
    // Nothing is opened outside the game on this road; an address that were would go nowhere.
    engine::installDesktopHost({.urlOpener = "true"});
    const std::string base = mServer->baseUrl();
    ::setenv("FENWARO_API_URL", (base + "/v1/").c_str(), 1);
    ::setenv("FENWARO_RESOURCE_URL", (base + "/res/").c_str(), 1);
    ::setenv("FENWARO_WEB_URL", (base + "/").c_str(), 1);
    // Sixty downloads on a busy machine (or under the sanitizers) may take longer than a phone's
    // defaults allow; a timed-out file would wait in its retry dialog.
    engine::HttpClient::getInstance()->setDefaultTimeouts(std::chrono::seconds(60), std::chrono::seconds(60));
}

void FreshInstall::stop() {
    if (!mServer) return;
    engine::HttpClient::destroyInstance();
    mServer->stop();
    mServer.reset();
    for (const char* name : {"FENWARO_API_URL", "FENWARO_RESOURCE_URL", "FENWARO_WEB_URL"})
        ::unsetenv(name);
}

std::int64_t FreshInstall::scalar(const std::string& sql) {
    std::int64_t value = -1;
    mServer->game().database().transact([&](SQLite::Database& db) {
        SQLite::Statement query(db, sql);
        if (query.executeStep()) value = query.getColumn(0).getInt64();
    });
    return value;
}

}  // namespace flows
