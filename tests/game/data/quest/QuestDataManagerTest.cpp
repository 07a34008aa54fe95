/*
 * Checks the store for the quest-start answer, from a decoded answer handed to DataWriter and from
 * a saved body read back. Both routes are compared through describe, which flattens the store to
 * one string, so a single comparison covers ids, party, helper and waves. The fixture has already
 * loaded the master data and the friend list, from which species and helper are looked up. The
 * last test stands apart and checks only how the interruption key is formed and overridden.
 */
#include "game/data/quest/QuestDataManager.h"

#include <string>
#include <vector>

#include "game/data/dungeon/StageInfo.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestHelperListManager.h"
#include "game/data/server/UserDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"

namespace {

using Fenwaro::Data::EnemyZelvakInfo;
using Fenwaro::Data::Server::DataWriter;
using Fenwaro::Data::Server::QuestDataManager;
using Fenwaro::Data::Server::QuestHelperListManager;
using Fenwaro::Data::Server::UserDataManager;
namespace Path = Fenwaro::InterruptionDataPath;
using namespace quest_test;

QuestDataManager& quest() {
    return *QuestDataManager::getInstance();
}

// Everything the quest store holds, as text, so that two stores compare whole.
std::string describe(const QuestDataManager& q) {
    // A part the store does not hold adds no text at all. That keeps a cleaned store, "0/0/0",
    // apart from one holding a party whose slots are all 0.
    std::string s = std::to_string(q.getStageChallengeId()) + "/" + std::to_string(q.getDungeonId()) + "/" +
                    std::to_string(q.getStageId());
    if (const auto* p = q.getPartyInfo()) {
        s += " party " + std::to_string(p->getPartyId());
        for (int id : p->getAllUserZelvakIDs())
            s += "," + std::to_string(id);
    }
    if (const auto* h = q.getHelperInfo())
        s += " helper " + std::to_string(h->getUserId()) + ":" +
             (h->getZelvakInfo() ? std::to_string(h->getZelvakInfo()->getId()) : "none");
    if (const auto* info = q.getQuestInfo())
        for (const auto& wave : info->getBattles()) {
            // One bar opens each wave, so an enemy that moved to another wave changes the text.
            // The kind of drop is printed beside the drop's money and species: 40 money gives
            // "2,40,-1", species 5 gives "1,0,5", and no drop gives "0,0,-1".
            s += " |";
            for (const auto& e : wave)
                s += " " + std::to_string(e->getId()) + ":" + std::to_string(e->getHp()) + "," +
                     std::to_string(e->getAttack()) + "," + std::to_string(e->getDefense()) + "," +
                     std::to_string(e->getAttackInterval()) + "," + std::to_string(e->getRewardMoney()) +
                     "," + std::to_string(e->getExp()) + "," + std::to_string(e->getDropKind()) + "," +
                     std::to_string(e->getDropMoney()) + "," + std::to_string(e->getDropZelvakId());
        }
    return s;
}

class QuestDataManagerTest : public QuestDataTest {};

TEST_F(QuestDataManagerTest, UpdateQuestDataFillsWavesPartyAndHelper) {
    DataWriter::updateQuestData(questAnswer());
    // The unknown species 99 is left out of its wave; money wins over a talisman as the drop.
    EXPECT_EQ(
        describe(quest()),
        "777/1/2 party 3,101,102,103,-1,0 helper 500:4 | 5:100,30,5,2,11,7,0,0,-1 6:200,30,5,1,11,7,2,40,-1"
        " | 6:300,30,5,3,11,7,1,0,5 | 5:900,30,5,2,11,7,0,0,-1");
    // The helper is a copy: the friend list may change under it.
    EXPECT_NE(quest().getHelperInfo(), UserDataManager::getInstance()->getUserFriendInfo(500));
    // The waves hold species 5, 6, 6 and 5 once the unknown 99 is gone, and each species is listed
    // once.
    EXPECT_EQ(quest().getEncountZelvakIDs(), (std::vector<int>{5, 6}));
    ASSERT_NE(quest().getStageInfo(), nullptr);
    EXPECT_EQ(quest().getStageInfo()->getBattleCount(), 3);
}

TEST_F(QuestDataManagerTest, MissingKeysGiveTheQuestDefaults) {
    DataWriter::updateQuestData(
        ValueMap{{"data", ValueMap{{"zelvak_party", ValueMap{}}, {"helper_user_id", 42}}}});
    // The party's slots default to 0, not -1; an unknown helper carries only its id.
    EXPECT_EQ(describe(quest()), "0/0/0 party 0,0,0,0,0,0 helper 42:none");
    EXPECT_EQ(quest().getStageInfo(), nullptr);
    EXPECT_TRUE(quest().getEncountZelvakIDs().empty());

    // Even an answer without "data" builds a party and a helper, both filled with zeros. Only
    // clean takes them away, as the shorter text below shows.
    DataWriter::updateQuestData(ValueMap{});
    EXPECT_EQ(describe(quest()), "0/0/0 party 0,0,0,0,0,0 helper 0:none");
    quest().clean();
    EXPECT_EQ(describe(quest()), "0/0/0");
}

TEST_F(QuestDataManagerTest, RawBodiesSavedAndLoadedGiveEqualStores) {
    // Helper 501 leads species 3, so the species id checked after the load can only have come
    // through the saved helper list.
    const std::string questBody = pack(questAnswer(501));
    const std::string helperBody = pack(helperListAnswer());
    // Lengths that leave a plain tail of under 8 bytes are part of the form; both lengths occur here.
    ASSERT_TRUE(
        Fenwaro::Data::InterruptionFile::saveBody(Path::QuestDataPath, questBody.data(), questBody.size()));
    ASSERT_TRUE(Fenwaro::Data::InterruptionFile::saveBody(Path::QuestHelperListDataPath, helperBody.data(),
                                                          helperBody.size()));
    DataWriter::updateQuestData(questAnswer(501));
    const std::string expected = describe(quest());

    // A fresh start: nothing in memory but the files.
    engine::ProcessState::resetAll();
    // The reset also dropped the master data, and the saved bodies carry species only as ids.
    // Without this reload the waves and the helper's creature could not be resolved.
    loadMaster();
    ASSERT_TRUE(QuestHelperListManager::getInstance()->isExistsInterruptionData());
    ASSERT_TRUE(quest().isExistsInterruptionData());
    // The helper list goes first, because the quest body names its helper only by id and takes the
    // copy from that list. The other order would leave a helper with an id and no creature.
    ASSERT_TRUE(QuestHelperListManager::getInstance()->loadInterruptionData());
    ASSERT_TRUE(quest().loadInterruptionData());
    EXPECT_EQ(describe(quest()), expected);
    EXPECT_EQ(quest().getHelperInfo()->getZelvakInfo()->getId(), 3);

    // The bytes on disk are the body under the interruption key, not the body itself.
    std::vector<std::uint8_t> raw;
    // This read applies no key, so it shows the bytes as they lie on disk.
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->readDataFromFileInWD(Path::QuestDataPath, raw));
    EXPECT_NE(std::string(raw.begin(), raw.end()), questBody);

    EXPECT_TRUE(quest().removeInterruptionData());
    EXPECT_FALSE(quest().isExistsInterruptionData());
    EXPECT_TRUE(quest().removeInterruptionData());  // already gone
    EXPECT_TRUE(QuestHelperListManager::getInstance()->removeInterruptionData());
    EXPECT_FALSE(quest().loadInterruptionData());
    EXPECT_FALSE(QuestHelperListManager::getInstance()->loadInterruptionData());
}

TEST_F(QuestDataManagerTest, BadBodiesMakeTheLoadFailAndLeaveTheStore) {
    DataWriter::updateQuestData(questAnswer());
    const std::string before = describe(quest());
    const std::string good = pack(questAnswer());
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: the "da" of "data" or the "abc" would otherwise become part of it.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one byte of a map header", "\x81"},
        {"reserved byte", "\xc1"},
        {"integer map key", std::string("\x81\x01\x02", 3)},
        {"nested integer map key", std::string("\x81\xa4"
                                               "data\x81\x07\x01",
                                               9)},
        {"not a map", std::string("\x93\x01\x02\x03", 4)},
        {"a string",
         "\xa3"
         "abc"},
        {"huge array length", std::string("\xdd\xff\xff\xff\xff", 5)},
    };
    // Each body is encrypted under the right key, so the refusal comes from decoding the content.
    // The store must still describe as before, which means a load may not clear or half fill it on
    // the way to failing.
    for (const auto& c : cases) {
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            Path::QuestDataPath, Path::getBFKey(), c.body.data(), c.body.size()))
            << c.name;
        EXPECT_FALSE(quest().loadInterruptionData()) << c.name;
        EXPECT_EQ(describe(quest()), before) << c.name;
    }
    // Bytes after the object are accepted.
    const std::string trailing = good + "garbage";
    ASSERT_TRUE(
        Fenwaro::Data::InterruptionFile::saveBody(Path::QuestDataPath, trailing.data(), trailing.size()));
    EXPECT_TRUE(quest().loadInterruptionData());
    EXPECT_EQ(describe(quest()), before);
    // A file written under another key decodes to noise.
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
        Path::QuestDataPath, "another-key-1234", good.data(), good.size()));
    EXPECT_FALSE(quest().loadInterruptionData());
}

TEST(InterruptionDataPathTest, KeyIsSixteenCharactersInTwoPiecesAndOverridable) {
    ::unsetenv("FENWARO_INTERRUPTION_KEY");
    // The variable is unset first, so a value set in the environment of the test run cannot stand
    // in for the built-in key.
    const std::string key = Path::getBFKey();
    EXPECT_EQ(key.size(), 16u);
    // Equal first and last positions mean at most one underscore. With none, both searches return
    // npos and still compare equal, so the next line is needed to prove there is exactly one.
    EXPECT_EQ(key.find('_'), key.rfind('_'));
    EXPECT_NE(key.find('_'), std::string::npos);
    ::setenv("FENWARO_INTERRUPTION_KEY", "test-key", 1);
    EXPECT_EQ(Path::getBFKey(), "test-key");
    ::unsetenv("FENWARO_INTERRUPTION_KEY");
    // The variable is looked up on each call rather than remembered, so the built-in key returns
    // as soon as it is unset.
    EXPECT_EQ(Path::getBFKey(), key);
}

}  // namespace
