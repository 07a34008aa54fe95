#pragma once

#include <string>

namespace Fenwaro::API::URL {

// Addresses of the game server and the resource server. Compiled-in defaults; FENWARO_API_URL and
// FENWARO_RESOURCE_URL (or the settings "api_url" and "resource_url") point them elsewhere, as the
// desktop build and the tests do at the local server.

// Base of every game call, ending in "/v1/"; a call's URL is this plus its endpoint path.
std::string APIServerDomain();
// Base of the resource server, ending in "/".
std::string ResourceServerDomain();
// The resource-list version text and the encrypted list.
std::string ResourceListVersion();
std::string ResourceListJSON();
// Whether the resource list, its version and every listed file must come over https. Off unless
// FENWARO_RESOURCE_HTTPS_ONLY (1 or 0) or the setting "resource_https_only" turns it on; the addresses
// themselves are the distributor's and are taken as given.
bool ResourceRequiresHttps();

// Base of the maker's web pages (terms of use, guides), ending in "/"; FENWARO_WEB_URL or the setting
// "web_url" point it elsewhere.
std::string WebServerDomain();
// The terms of use and the device-change guide, shown in the game's web views.
std::string UserPolicyURL();
std::string DataMigrationGuideURL();
// The maintenance information the maintenance dialog opens in the browser.
std::string MaintenanceURL();

// The game's page in the platform's store, opened by the review prompt (FENWARO_STORE_URL or the setting
// "store_url" point it elsewhere).
std::string StoreReviewURL();

}  // namespace Fenwaro::API::URL
