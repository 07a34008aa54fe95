#pragma once

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// What the player knows of one species, for the encyclopedia and the gacha and quest results. The
// status is kept as the server sends it; the pages give it a meaning. Held by UserDataManager.
class ZelvakDiscoverInfo {
public:
    ZelvakDiscoverInfo() = default;
    // From one server map: `zelvak_id` (-1) and `status` (0) when missing.
    explicit ZelvakDiscoverInfo(const engine::ValueMap& map);
    ZelvakDiscoverInfo(int zelvakId, int status) : mZelvakId(zelvakId), mStatus(status) {}
    virtual ~ZelvakDiscoverInfo() = default;

    int getZelvakId() const { return mZelvakId; }
    int getStatus() const { return mStatus; }

private:
    int mZelvakId = -1;
    int mStatus = 1;
};

}  // namespace Fenwaro::Data
