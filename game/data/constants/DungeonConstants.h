#pragma once

// Codes of the dungeon master data and of the server's special dungeons.
namespace Fenwaro::Constants::Dungeon {

// A dungeon's category: normal and weekday dungeons come from the master file, events from the server.
enum Type : int { Normal = 0, Event = 1, Weekday = 2 };

// What a dungeon's bonus gives while it runs: half stamina, more drops or more experience.
enum BonusType : int { StaminaBonus = 0, DropBonus = 1, ExpBonus = 2, NoBonus = 3 };

// Days as the local clock counts them (0 Sunday .. 6 Saturday); NoWeekday stands for none.
inline constexpr int NoWeekday = 7;

// The tint of a stage's boss background. Not an element code: 0, 6 and 7 all mean no tint.
using EffectElement = int;

}  // namespace Fenwaro::Constants::Dungeon
