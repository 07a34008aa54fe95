/*
 * Reads a discovery record from a server map; a missing status becomes 0, while a
 * default-constructed record starts at 1.
 */
#include "game/data/server/ZelvakDiscoverInfo.h"

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

ZelvakDiscoverInfo::ZelvakDiscoverInfo(const engine::ValueMap& map)
    : mZelvakId(Keltra::ValueHelper::getInt(map, "zelvak_id", -1)),
      mStatus(Keltra::ValueHelper::getInt(map, "status", 0)) {}

}  // namespace Fenwaro::Data
