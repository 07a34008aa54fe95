// DataWriter's quest section lives beside the quest store it fills, so that the user's sections do not
// depend on the quest.
#include <memory>

#include "game/data/master/ZelvakDataManager.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data::Server {

using Keltra::ValueHelper;

namespace {

// Copies the species' master record, then lays the answer's figures over it. An id without a
// master record gives null, which the caller leaves out of the wave. Missing figures read as 0 and
// a missing drop id as -1, so an entry with only zelvak_id and hp makes an enemy that drops
// nothing.
std::unique_ptr<EnemyZelvakInfo> makeEnemy(const engine::ValueMap& map) {
    const ZelvakBaseInfo* master =
        Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(ValueHelper::getInt(map, "zelvak_id", -1));
    if (!master) return nullptr;
    auto enemy = std::make_unique<EnemyZelvakInfo>(*master);
    enemy->setHp(ValueHelper::getInt(map, "hp", 0));
    enemy->setAttack(ValueHelper::getInt(map, "attack", 0));
    enemy->setDefense(ValueHelper::getInt(map, "defense", 0));
    enemy->setAttackInterval(ValueHelper::getInt(map, "attack_interval", 0));
    enemy->setRewardMoney(ValueHelper::getInt(map, "reward_money", 0));
    enemy->setExp(ValueHelper::getInt(map, "exp", 0));
    enemy->setDropMoney(ValueHelper::getInt(map, "drop_money", 0));
    enemy->setDropZelvakId(ValueHelper::getInt(map, "drop_zelvak_id", -1));
    return enemy;
}

}  // namespace

// Replaces the whole quest, so pointers taken earlier from QuestDataManager's getters are no
// longer valid. The master data must be loaded before this, and the friend list filled, because
// enemies and the helper are looked up there.
void DataWriter::updateQuestData(const engine::ValueMap& response) {
    const engine::ValueMap& data = ValueHelper::peekMap(response, "data");
    QuestDataManager& quest = *QuestDataManager::getInstance();
    quest.mStageChallengeId = ValueHelper::getInt(data, "stage_challenge_id", 0);
    quest.mDungeonId = ValueHelper::getInt(data, "dungeon_id", 0);
    quest.mStageId = ValueHelper::getInt(data, "stage_id", 0);

    const engine::ValueMap& party = ValueHelper::peekMap(data, "zelvak_party");
    UserPartyInfo::Members members{};
    // The answer numbers the members from 1: index 0 reads member_zelvak_id_1. A missing member is
    // stored as 0.
    for (int i = 0; i < UserPartyInfo::kMemberCount; ++i)
        members[static_cast<std::size_t>(i)] =
            ValueHelper::getInt(party, "member_zelvak_id_" + std::to_string(i + 1), 0);
    quest.mParty = std::make_unique<UserPartyInfo>(ValueHelper::getInt(party, "party_id", 0),
                                                   ValueHelper::getInt(party, "boss_zelvak_id", 0), members);

    const int helperId = ValueHelper::getInt(data, "helper_user_id", 0);
    const UserFriendInfo* known = UserDataManager::getInstance()->getUserFriendInfo(helperId);
    // A known friend is copied, so later changes to the friend list do not reach the running
    // quest. An unknown helper is made from the id alone.
    quest.mHelper =
        known ? std::make_unique<UserFriendInfo>(*known) : std::make_unique<UserFriendInfo>(helperId);

    auto info = std::make_unique<QuestInfo>();
    const engine::ValueVector& battles = ValueHelper::peekVector(data, "battles");
    info->getBattles().reserve(battles.size());
    for (const engine::Value& battle : battles) {
        QuestInfo::Wave wave;
        for (const engine::Value& element : ValueHelper::peekVector(battle.asValueMap(), "enemies"))
            if (auto enemy = makeEnemy(element.asValueMap())) wave.push_back(std::move(enemy));
        // A wave is added even when none of its enemies could be made, so wave indexes stay equal
        // to the positions in the answer's battles list.
        info->getBattles().push_back(std::move(wave));
    }
    quest.mQuest = std::move(info);
}

}  // namespace Fenwaro::Data::Server
