#pragma once

#include <memory>
#include <vector>

#include "game/data/quest/QuestInfo.h"
#include "game/data/server/UserFriendInfo.h"
#include "game/data/server/UserPartyInfo.h"

namespace Fenwaro::Data {
class StageInfo;
}

namespace Fenwaro::Data::Server {

class DataWriter;

// The running quest as the quest-start answer gave it: its ids, a copy of the party, the helper and
// the enemies of every wave. DataWriter::updateQuestData fills it; the battle reads it. Owns the
// interruption file of the quest-start answer. A process-lifetime singleton; main thread only.
class QuestDataManager {
public:
    static QuestDataManager* getInstance();
    virtual ~QuestDataManager() = default;

    // The ids back to 0; the quest, the party and the helper freed.
    void clean();

    int getStageChallengeId() const { return mStageChallengeId; }
    int getDungeonId() const { return mDungeonId; }
    int getStageId() const { return mStageId; }
    const QuestInfo* getQuestInfo() const { return mQuest.get(); }
    const UserPartyInfo* getPartyInfo() const { return mParty.get(); }
    const UserFriendInfo* getHelperInfo() const { return mHelper.get(); }

    // The stage of the quest (special dungeons first), or null.
    const StageInfo* getStageInfo() const;
    // The master ids of every enemy of every wave, ascending, each once.
    std::vector<int> getEncountZelvakIDs() const;

    bool isExistsInterruptionData() const;
    // True when the file is gone, also when it was never there.
    bool removeInterruptionData() const;
    // Applies the saved quest-start answer; false when it cannot be read, is empty or does not decode.
    bool loadInterruptionData();

private:
    friend class DataWriter;
    QuestDataManager() = default;

    int mStageChallengeId = 0;
    int mDungeonId = 0;
    int mStageId = 0;
    std::unique_ptr<QuestInfo> mQuest;
    std::unique_ptr<UserPartyInfo> mParty;
    std::unique_ptr<UserFriendInfo> mHelper;
};

}  // namespace Fenwaro::Data::Server
