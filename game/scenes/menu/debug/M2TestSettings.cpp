/*
 * Keeps one set of test addresses and keys for the whole process. A set given to setCurrent is
 * used until the registered reset empties the store; while it is empty, each read builds the
 * addresses from the resource server and leaves both keys empty.
 */
#include "game/scenes/menu/debug/M2TestSettings.h"

#include <optional>
#include <utility>

#include "engine/base/ProcessState.h"
#include "game/api/URL.h"

namespace Fenwaro::Scenes::Menu {

namespace {

std::optional<M2TestSettings>& stored() {
    static std::optional<M2TestSettings> settings;
    // The static initialiser registers the reset once, on the first call of stored().
    static const bool registered = [] {
        engine::ProcessState::registerReset("menu-debug:settings", [] { settings.reset(); });
        return true;
    }();
    (void)registered;
    return settings;
}

// Read anew each time until set, so a changed resource server address is followed.
M2TestSettings& fallback() {
    // One object is overwritten by each call, so references from earlier calls see the new values.
    static M2TestSettings settings;
    settings = M2TestSettings::fromResourceServer();
    return settings;
}

}  // namespace

M2TestSettings M2TestSettings::fromResourceServer() {
    const std::string base = API::URL::ResourceServerDomain();
    M2TestSettings settings;
    settings.pictureUrl = base + "test/downloadtest.png";
    settings.documentUrl = base + "test/apitest.msgpack";
    settings.cryptPictureUrl = base + "test/mons_0001.bfe";
    return settings;
}

const M2TestSettings& M2TestSettings::current() {
    const std::optional<M2TestSettings>& settings = stored();
    return settings ? *settings : fallback();
}

void M2TestSettings::setCurrent(M2TestSettings settings) {
    stored() = std::move(settings);
}

}  // namespace Fenwaro::Scenes::Menu
