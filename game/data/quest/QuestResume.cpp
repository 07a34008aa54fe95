/*
 * Decides at start-up whether a saved battle can be taken up again, and otherwise clears what was
 * saved. A load that fails and a progress flag other than running, won or lost end in the same
 * clean-up, so a half-restored quest store is emptied too.
 */
#include "game/data/quest/QuestResume.h"

#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestHelperListManager.h"
#include "game/data/quest/QuestProgressDataManager.h"

namespace Fenwaro::Data::Local {

QuestResumeAction resumeInterruptedQuest() {
    auto& quest = *Server::QuestDataManager::getInstance();
    auto& progress = *QuestProgressDataManager::getInstance();
    const bool restored = quest.isExistsInterruptionData() && progress.deserialize() &&
                          Server::QuestHelperListManager::getInstance()->loadInterruptionData() &&
                          quest.loadInterruptionData();
    if (restored) {
        if (progress.mProgressFlag == QuestProgressDataManager::Running) return QuestResumeAction::Battle;
        if (progress.mProgressFlag == QuestProgressDataManager::Won ||
            progress.mProgressFlag == QuestProgressDataManager::Lost)
            return QuestResumeAction::QuestResult;
    }
    // The outcome is dropped because nothing can be resumed either way.
    static_cast<void>(removeAllInterruptionData());
    return QuestResumeAction::None;
}

bool removeAllInterruptionData() {
    Server::QuestDataManager& quest = *Server::QuestDataManager::getInstance();
    quest.clean();
    // Each result goes into its own variable; chained with && the calls would stop at the first
    // failure.
    const bool questGone = quest.removeInterruptionData();
    const bool progressGone = QuestProgressDataManager::getInstance()->removeInterruptionData();
    const bool helpersGone = Server::QuestHelperListManager::getInstance()->removeInterruptionData();
    return questGone && progressGone && helpersGone;
}

}  // namespace Fenwaro::Data::Local
