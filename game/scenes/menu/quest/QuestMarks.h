#pragma once

#include <cstdint>
#include <ctime>

namespace Fenwaro::Data {
class DungeonInfo;
}

namespace Fenwaro::Scenes::Menu {

// Which marks a dungeon or stage status shows; `keep` for statuses above 3, which leave them as they are.
struct QuestMarks {
    bool keep;
    bool isNew;
    bool cleared;
};
QuestMarks questMarks(int status, bool isStage);

// The remaining time of a dungeon as its cell shows it: the number and its unit ("日", "時間", "分"), or
// nothing (empty unit) at 60 seconds or less.
struct RemainingTime {
    std::int64_t number;
    const char* unit;
};
RemainingTime remainingTimeOf(std::int64_t seconds);
// Seconds until a dungeon's list entry runs out, at `now` whose local time is `local`.
std::int64_t dungeonRemainingSeconds(const Data::DungeonInfo& dungeon, std::int64_t now,
                                     const std::tm& local);

}  // namespace Fenwaro::Scenes::Menu
