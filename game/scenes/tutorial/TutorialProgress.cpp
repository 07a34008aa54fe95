/*
 * Maps the stored progress number to battles, menu pages and next values through pure functions,
 * and puts two read-change-write operations on top. The numbers fall into groups of three per
 * battle, but each function cuts them at its own borders, so a change to one range has to be
 * checked against the others.
 */
#include "game/scenes/tutorial/TutorialProgress.h"

#include "game/data/preferences/PreferenceManager.h"

namespace Fenwaro::Scenes::Tutorial {

std::optional<TutorialBattle> resumedBattleFor(int progress) {
    if (progress < 0 || progress > kProgressFinished) return std::nullopt;
    if (progress <= 1) return TutorialBattle::Quest1;
    if (progress <= 4) return TutorialBattle::Quest2;
    if (progress <= 7) return TutorialBattle::Quest3;
    // The third battle's result was sent: what is left to resume is an ordinary quest.
    return TutorialBattle::Normal;
}

// Differs from the resumed battle: at 1 an interrupted quest resumes in Quest1, while a newly
// started one is Quest2. Any value outside 0 to 3, negative ones included, gives Quest3.
TutorialBattle startedBattleFor(int progress) {
    if (progress == 0) return TutorialBattle::Quest1;
    if (progress >= 1 && progress <= 3) return TutorialBattle::Quest2;
    return TutorialBattle::Quest3;
}

// A result sent at 1 moves the value to 2, so the menu then opens on ZelvakTop instead of
// QuestResult.
TutorialMenuPage menuPageFor(int progress) {
    switch (progress) {
        case 0:
        case 3:
            return TutorialMenuPage::QuestDungeon;
        case 1:
        case 4:
        case 7:
            return TutorialMenuPage::QuestResult;
        case 2:
        case 5:
            return TutorialMenuPage::ZelvakTop;
        case 6:
            return TutorialMenuPage::ZelvakReinforce;
        case 8:
            return TutorialMenuPage::GachaTop;
        case 9:
            return TutorialMenuPage::StoneGacha;
        default:
            return TutorialMenuPage::None;
    }
}

std::optional<int> progressAfterQuestResult(int progress) {
    if (progress == 0 || progress == 1) return 2;
    if (progress >= 2 && progress <= 4) return 5;
    if (progress >= 5 && progress <= 7) return 8;
    return std::nullopt;
}

// Goes back to a multiple of three: 8 gives 6 and 5 gives 3. It is not idempotent, since a second
// call takes 6 on to 3.
std::optional<int> progressAfterRollback(int progress) {
    if (progress >= 7 && progress <= 9) return 6;
    if (progress >= 4 && progress <= 6) return 3;
    if (progress >= 0 && progress <= 3) return 0;
    return std::nullopt;
}

int storedProgress() {
    return Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag();
}

namespace {

int store(std::optional<int> next) {
    // With no next value nothing is written, and the caller still gets the stored one.
    if (!next) return storedProgress();
    Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(*next);
    return *next;
}

}  // namespace

int advanceProgressAfterQuestResult() {
    return store(progressAfterQuestResult(storedProgress()));
}

int rollBackProgress() {
    return store(progressAfterRollback(storedProgress()));
}

}  // namespace Fenwaro::Scenes::Tutorial
