/*
 * Builds each address when asked, from the first non-empty source: environment variable, stored
 * setting, built-in default. Nothing is kept here, so a later call sees a changed variable or
 * setting. Server bases pass through withSlash(), which lets the page and list addresses be made
 * by plain appending.
 */
#include "game/api/URL.h"

#include <cstdlib>

#include "engine/storage/SettingsStore.h"

namespace Fenwaro::API::URL {

namespace {
constexpr const char* kDefaultAPIServer = "https://api.fenwaro.invalid/v1/";
constexpr const char* kDefaultResourceServer = "https://res.fenwaro.invalid/";
constexpr const char* kDefaultWebServer = "https://www.fenwaro.invalid/";
constexpr const char* kDefaultStorePage = "https://store.fenwaro.invalid/apps/fenwaro";

// A variable set to "" counts as unset, and an empty setting falls through to `fallback`.
std::string configured(const char* env, const char* setting, const char* fallback) {
    if (const char* v = std::getenv(env); v != nullptr && *v != '\0') return v;
    std::string stored = engine::SettingsStore::getInstance().getString(setting, "");
    return stored.empty() ? fallback : stored;
}

// "host/v1" becomes "host/v1/", while "host/v1/" stays as it is; without this, an appended path
// would run into the last segment.
std::string withSlash(std::string base) {
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}
}  // namespace

std::string APIServerDomain() {
    return withSlash(configured("FENWARO_API_URL", "api_url", kDefaultAPIServer));
}

std::string ResourceServerDomain() {
    return withSlash(configured("FENWARO_RESOURCE_URL", "resource_url", kDefaultResourceServer));
}

std::string ResourceListVersion() {
    return ResourceServerDomain() + "reslist.ver";
}

std::string ResourceListJSON() {
    return ResourceServerDomain() + "reslist.dat";
}

std::string WebServerDomain() {
    return withSlash(configured("FENWARO_WEB_URL", "web_url", kDefaultWebServer));
}

std::string UserPolicyURL() {
    return WebServerDomain() + "kiyaku/kiyaku.html";
}

std::string DataMigrationGuideURL() {
    return WebServerDomain() + "kiyaku/switch.html";
}

std::string MaintenanceURL() {
    return WebServerDomain() + "maintenance/index.html";
}

// The address is used whole and nothing is appended to it, so it gets no trailing slash.
std::string StoreReviewURL() {
    return configured("FENWARO_STORE_URL", "store_url", kDefaultStorePage);
}

bool ResourceRequiresHttps() {
    // A non-empty variable wins over the setting in both directions: "0" turns the rule off even
    // where the setting is true.
    if (const char* v = std::getenv("FENWARO_RESOURCE_HTTPS_ONLY"); v != nullptr && *v != '\0') {
        return std::string(v) != "0";
    }
    return engine::SettingsStore::getInstance().getBool("resource_https_only", false);
}

}  // namespace Fenwaro::API::URL
