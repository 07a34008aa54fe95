#pragma once

#include <optional>

namespace Fenwaro::Constants {
// The tutorial's progress through its three battles, 0 (nothing done) to 9 (finished); the values have
// no names of their own.
enum TutorialProgressFlag : int {};
}  // namespace Fenwaro::Constants

namespace Fenwaro::Scenes::Tutorial {

inline constexpr int kProgressFinished = 9;

// Which battle scene a tutorial step leads to.
enum class TutorialBattle { Quest1, Quest2, Quest3, Normal };

// The first page the tutorial menu opens on.
enum class TutorialMenuPage {
    None,
    QuestDungeon,
    QuestResult,
    ZelvakTop,
    ZelvakReinforce,
    GachaTop,
    StoneGacha
};

// The battle an interrupted quest resumes in; none above 9.
std::optional<TutorialBattle> resumedBattleFor(int progress);
// The battle the tutorial party page starts.
TutorialBattle startedBattleFor(int progress);
// The first page of the tutorial menu.
TutorialMenuPage menuPageFor(int progress);
// The value a sent quest result moves to; none when it stays.
std::optional<int> progressAfterQuestResult(int progress);
// The value that replays the last tutorial quest when its result cannot be shown; none when it stays.
std::optional<int> progressAfterRollback(int progress);

// The stored value, 0 when there is none.
int storedProgress();
// Stores (and flushes) the value after a sent quest result; the value now stored.
int advanceProgressAfterQuestResult();
// Stores (and flushes) the rolled-back value; the value now stored.
int rollBackProgress();

}  // namespace Fenwaro::Scenes::Tutorial
