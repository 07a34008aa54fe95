#pragma once

#include "game/scenes/common/ZelvakIcon.h"

namespace Fenwaro::Scenes::Menu {

// A species' icon as far as the player has met it: plain once owned, darkened once seen, a silhouette
// before that.
class DiscoverZelvakIcon : public ZelvakIcon {
public:
    static constexpr int kSeenCoverZ = 100;

    static DiscoverZelvakIcon* createWithZelvakID(int zelvakId);
    bool initWithDiscovery(int zelvakId);

    // 0 unknown, 1 seen, 2 owned, as the discovery records say (no record: 0).
    int getDiscoverStatus() const { return mStatus; }

private:
    int mStatus = 0;
};

}  // namespace Fenwaro::Scenes::Menu
