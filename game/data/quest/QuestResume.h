#pragma once

namespace Fenwaro::Data::Local {

// What a start-up does with a battle that was saved when the app went away.
enum class QuestResumeAction {
    None,    // nothing to resume; the interruption files are gone
    Battle,  // the battle was running: open it again (it starts over from QuestProgressDataManager::init)
    QuestResult,  // the battle had ended unreported: open the quest result
};

// Restores the saved battle: the quest file must exist, the progress must read, the helper list must
// load (before the quest, whose helper is looked up in it) and the quest must load. A running battle
// resumes, an ended one goes to its result; anything else removes the three files.
QuestResumeAction resumeInterruptedQuest();

// The quest store emptied and the three files removed (quest, progress, helper list). False when a
// file stays.
bool removeAllInterruptionData();

}  // namespace Fenwaro::Data::Local
