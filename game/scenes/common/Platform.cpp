/*
 * Forwards the busy-indicator requests to the host application through the bridge and passes the
 * store review address to the platform's URL opener.
 */
#include "game/scenes/common/Platform.h"

#include "engine/platform/HostBridge.h"
#include "game/api/URL.h"
#include "keltra/services/PlatformUtils.h"

namespace Fenwaro::Platform {

void showIndicator() {
    engine::HostBridge::getInstance().call(engine::host::kShowIndicator);
}

void hideIndicator() {
    engine::HostBridge::getInstance().call(engine::host::kHideIndicator);
}

void showReview() {
    Keltra::PlatformUtils::openURL(API::URL::StoreReviewURL());
}

}  // namespace Fenwaro::Platform
