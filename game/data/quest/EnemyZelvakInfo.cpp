/*
 * Picks the single drop kind shown for an enemy from its two drop fields.
 */
#include "game/data/quest/EnemyZelvakInfo.h"

namespace Fenwaro::Data {

EnemyZelvakInfo::DropKind EnemyZelvakInfo::getDropKind() const {
    if (mDropMoney > 0) return DropMoney;
    return mDropZelvakId != -1 ? DropZelvak : DropNone;
}

}  // namespace Fenwaro::Data
