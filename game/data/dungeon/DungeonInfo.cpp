/*
 * Fills dungeons from two sources and tells whether their bonus runs. A master row updates the
 * object it is called on and matches its stages by id, while a server map makes a new object whose
 * category is fixed to Event. Both paths keep at most one bonus, the first found in key order. The
 * category then decides in isInBonusTerm which bonus data counts, the weekday or the start and end
 * times.
 */
#include "game/data/dungeon/DungeonInfo.h"

#include "keltra/services/TimeUtils.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

namespace {

using Keltra::ValueHelper;
namespace Dungeon = Constants::Dungeon;

// The bonus keys in the order they are tried; the position is the bonus type.
constexpr const char* kBonusWeekDayKeys[] = {"stamina_bonus_week_day", "drop_bonus_week_day",
                                             "exp_bonus_week_day"};
constexpr const char* kBonusStartKeys[] = {"stamina_bonus_start_time", "drop_bonus_start_time",
                                           "exp_bonus_start_time"};
// Start and end keys are read with the same index, so the entries of one bonus type must keep the
// same position in both arrays.
constexpr const char* kBonusEndKeys[] = {"stamina_bonus_end_time", "drop_bonus_end_time",
                                         "exp_bonus_end_time"};

// A W3C time of the server or the master file, read as UTC.
std::int64_t toSeconds(const std::string& text) {
    return Keltra::convertW3CTimeStringToMilliTime(text, true);
}

// The master file leaves times empty for "always"; that reads as 0.
std::int64_t masterTime(const MasterRow& row, const char* key) {
    const std::string text = row.getString(key, "");
    return text.empty() ? 0 : toSeconds(text);
}

}  // namespace

void DungeonInfo::setWithMasterRow(const MasterRow& row) {
    mId = row.getInt("id", -1);
    mName = row.getString("name", "");
    mBackgroundImageId = row.getInt("background_image_id", -1);
    mCategory = row.getInt("category", Dungeon::Normal);
    mPlayableWeekDay = row.getInt("playable_week_day", Dungeon::NoWeekday);
    mPlayableStartTime = masterTime(row, "playable_start_time");
    mPlayableEndTime = masterTime(row, "playable_end_time");

    // Cleared first, so that a row read again without a weekday key drops the bonus it had before.
    mBonusType = Dungeon::NoBonus;
    mBonusWeekDay = Dungeon::NoWeekday;
    for (int type = 0; type < 3; ++type) {
        const int weekday = row.getInt(kBonusWeekDayKeys[type], -1);
        if (weekday == -1) continue;
        mBonusType = type;
        mBonusWeekDay = weekday;
        break;
    }

    const rapidjson::Value* stages = row.find("stages");
    // Without a stage array the fields above are already updated, and the stages held so far stay.
    if (!stages || !stages->IsArray()) return;
    // Stage rows share hints of their own, because their sequence of lookups differs from the
    // dungeon row's.
    MasterRowHints hints;
    for (const rapidjson::Value& stageObject : stages->GetArray()) {
        if (!stageObject.IsObject()) continue;
        const MasterRow stageRow(stageObject, hints);
        const int stageId = stageRow.getInt("id", -1);
        StageInfo* stage = nullptr;
        for (const auto& s : mStages)
            if (s->getId() == stageId) {
                stage = s.get();
                break;
            }
        // An existing record is reused at the same address, so pointers from getStageInfo survive
        // a second read; stages that are no longer in the row stay as well.
        if (!stage) stage = mStages.emplace_back(std::make_unique<StageInfo>()).get();
        stage->setWithMasterRow(stageRow);
    }
}

std::unique_ptr<DungeonInfo> DungeonInfo::createWithSpecialDungeonData(const engine::ValueMap& map) {
    const int id = ValueHelper::getInt(map, "id", -1);
    if (id == -1) return nullptr;

    auto info = std::make_unique<DungeonInfo>();
    info->mId = id;
    info->mName = ValueHelper::getString(map, "name", "");
    info->mBackgroundImageId = ValueHelper::getInt(map, "background_image_id", 0);
    info->mCategory = Dungeon::Event;
    // Empty or missing times go to the converter as they are.
    info->mPlayableStartTime = toSeconds(ValueHelper::getString(map, "playable_start_time", ""));
    info->mPlayableEndTime = toSeconds(ValueHelper::getString(map, "playable_end_time", ""));
    // The first type with a start time wins: an empty stamina start and a set drop start give type
    // 1, and the exp keys are not looked at.
    for (int type = 0; type < 3; ++type) {
        const std::string start = ValueHelper::getString(map, kBonusStartKeys[type], "");
        if (start.empty()) continue;
        info->mBonusType = type;
        info->mBonusStartTime = toSeconds(start);
        info->mBonusEndTime = toSeconds(ValueHelper::getString(map, kBonusEndKeys[type], ""));
        break;
    }

    const auto stages = map.find("stages");
    if (stages != map.end()) {
        for (const engine::Value& v : stages->second.asValueVector()) {
            if (v.getType() != engine::Value::Type::Map) continue;
            const engine::ValueMap& stageMap = v.asValueMap();
            if (ValueHelper::getInt(stageMap, "id", -1) == -1) continue;
            info->mStages.emplace_back(std::make_unique<StageInfo>())->setWithSpecialData(stageMap);
        }
    }
    return info;
}

const StageInfo* DungeonInfo::getStageInfo(int stageId) const {
    for (const auto& s : mStages)
        if (s->getId() == stageId) return s.get();
    return nullptr;
}

bool DungeonInfo::isInBonusTerm(std::int64_t now, int localWeekday) const {
    switch (mCategory) {
        case Dungeon::Normal:
        case Dungeon::Weekday:
            return localWeekday == mBonusWeekDay;
        case Dungeon::Event:
            // Both bounds are excluded: with 100 and 200 the bonus runs from 101 to 199. Without a
            // bonus both times are still -1, and no `now` lies between them.
            return mBonusStartTime < now && now < mBonusEndTime;
        default:
            return false;
    }
}

}  // namespace Fenwaro::Data
