/*
 * Covers the writers for a player's progress: creature discoveries, dungeon statuses, special
 * dungeons, mails and experience. Answers go in through DataWriter and the records are read back,
 * with attention to how a replacing call differs from an adding one and to what a missing key
 * reads as. Special dungeons live in a manager of their own, while the other records sit in the
 * user data mirror. The last test also needs level tables, which it writes to files and loads
 * before it asks for ratios.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/data/constants/ServerConstants.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "tests/game/data/server/ServerDataTestSupport.h"

namespace {

using Fenwaro::Data::OperatorMailInfo;
using Fenwaro::Data::UserMailInfo;
using Fenwaro::Data::ZelvakDiscoverInfo;
using Fenwaro::Data::Server::DataWriter;
using Fenwaro::Data::Server::SPDungeonDataManager;
using Fenwaro::Data::Server::UserDataManager;
using server_test::answer;
using server_test::mirror;
namespace MailStatus = Fenwaro::Constants::MailStatus;

// Reduces each dungeon to its id and status in list order; the stages are checked separately.
std::vector<std::pair<int, int>> dungeonStatuses() {
    std::vector<std::pair<int, int>> rows;
    for (const auto& d : mirror().getDungeonStatusInfoList())
        rows.emplace_back(d->getDungeonId(), d->getStatus());
    return rows;
}

class ProgressDataWriterTest : public server_test::ServerDataTest {};

TEST_F(ProgressDataWriterTest, DiscoveriesAreReplacedOrAppendedAsTheyCome) {
    // A discovery without an id is kept and reads -1, unlike a friend record, which is dropped. A
    // missing status reads 0.
    DataWriter::updateZelvakDiscoverData(answer(
        R"({"data":{"user":{"zelvak_discoveries":[{"zelvak_id":1,"status":2},{"status":1},{"zelvak_id":3}]}}})"));
    // The adding call has its own key and does not look for an existing record, so species 1 is
    // listed twice afterwards.
    DataWriter::addZelvakDiscoverData(
        answer(R"({"data":{"user":{"add_zelvak_discoveries":[{"zelvak_id":1,"status":2}]}}})"));
    std::vector<std::pair<int, int>> rows;
    for (const auto& d : mirror().getZelvakDiscoverInfoList())
        rows.emplace_back(d->getZelvakId(), d->getStatus());
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 2}, {-1, 1}, {3, 0}, {1, 2}}))
        << "no de-duplication";
    EXPECT_EQ(ZelvakDiscoverInfo().getStatus(), 1) << "the constructor's status differs from the default";
    ASSERT_NE(mirror().getZelvakDiscoverInfo(3), nullptr);
    EXPECT_EQ(mirror().getZelvakDiscoverInfo(3)->getStatus(), 0);
    EXPECT_EQ(mirror().getZelvakDiscoverInfo(2), nullptr);
}

TEST_F(ProgressDataWriterTest, DungeonStatusesNormalThenSpecialAndOneQuestResultAtATime) {
    // The answer names the special dungeons first, yet the normal ones lead the list: the writer
    // sets this order, not the text.
    DataWriter::updateDungeonStatusData(answer(R"({"data":{"dungeon_statuses":{
        "special":[{"id":1001,"status":1}],
        "normal":[{"id":1,"status":2,"stages":[{"id":1,"status":2},{"id":2},{"id":1,"status":1},{"status":0}]},
                  {"id":2}]}}})"));
    EXPECT_EQ(dungeonStatuses(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {1001, 1}}));
    const auto* first = mirror().getDungeonStatusInfo(1);
    ASSERT_NE(first, nullptr);
    // Stage 1 comes twice, with 2 and then 1, and ends at 1. Stage 2 has no status and reads 3.
    // The entry without an id is filed under -1, not dropped.
    EXPECT_EQ(first->getStageStatuses(), (std::map<int, int>{{-1, 0}, {1, 1}, {2, 3}}))
        << "a repeated stage keeps its last status, a missing one reads 3";
    // Stage 9 has no entry, so the caller's second argument comes back; no stage here has -7, so
    // it can only be the fallback.
    EXPECT_EQ(first->getStageStatus(9, -7), -7);

    // A cleared quest replaces its dungeon's status at the end; a lost one brings none and changes
    // nothing.
    DataWriter::addDungeonStatusData(answer(R"({"data":{"add_dungeon_status":{"id":1,"status":1}}})"));
    EXPECT_EQ(dungeonStatuses(), (std::vector<std::pair<int, int>>{{2, 0}, {1001, 1}, {1, 1}}));
    DataWriter::addDungeonStatusData(answer(R"({"data":{"is_victory":false}})"));
    // A dungeon status without an id is ignored, whereas a stage without one was stored under -1.
    DataWriter::addDungeonStatusData(answer(R"({"data":{"add_dungeon_status":{"status":2}}})"));
    EXPECT_EQ(dungeonStatuses(), (std::vector<std::pair<int, int>>{{2, 0}, {1001, 1}, {1, 1}}));
    EXPECT_EQ(mirror().getDungeonStatusInfo(-1), nullptr);

    DataWriter::deleteDungeonStatusInfo(1001);
    EXPECT_EQ(dungeonStatuses(), (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}}));

    DataWriter::updateDungeonStatusData(answer(R"({"data":{}})"));
    EXPECT_TRUE(dungeonStatuses().empty()) << "a user status without dungeon_statuses empties the list";
}

TEST_F(ProgressDataWriterTest, SpecialDungeonsAreReplacedAsAWhole) {
    // Entries without an id are dropped on both levels, which leaves one of two dungeons and one
    // of two stages.
    DataWriter::updateSPDungeonData(answer(R"({"data":{"special_dungeons":{"dungeons":[
        {"id":1001,"name":"event","stages":[{"id":1},{"name":"no id"}]},{"name":"no id"}]}}})"));
    // This reference stays bound to the manager's own list, so the check after the second update
    // sees the new content without another call.
    const auto& list = SPDungeonDataManager::getInstance()->getDungeonInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getName(), "event");
    EXPECT_EQ(list[0].getStages().size(), 1u);
    DataWriter::updateSPDungeonData(answer(R"({"data":{}})"));
    EXPECT_TRUE(list.empty());
}

TEST_F(ProgressDataWriterTest, MailsReadTheirDefaultsAndTheLocalChanges) {
    // The sender's data arrive in a nested map and are read through getters of the mail itself. A
    // mail without a single key is still stored.
    DataWriter::updateUserMailData(answer(R"({"data":{"mails":{"user_mails":[
        {"id":5,"contents":"please","status":0,
         "send_user":{"id":77,"name":"Sender","level":12,"boss_zelvak_id":3,"attribute_id":2}},
        {},{"id":6}]}}})"));
    // A reference to the live list: the checks after the deletion and after the last update read
    // through it. Indexes shift when a mail goes, so mail 6 moves from index 2 to 1.
    const auto& userMails = mirror().getUserMailInfoList();
    ASSERT_EQ(userMails.size(), 3u);
    EXPECT_EQ(userMails[0]->getSendUserId(), 77);
    EXPECT_EQ(userMails[0]->getSendUserName(), "Sender");
    EXPECT_EQ(userMails[0]->getSendUserLevel(), 12);
    EXPECT_EQ(userMails[0]->getSendUserBossZelvakId(), 3);
    EXPECT_EQ(userMails[0]->getSendUserAttributeId(), 2);
    EXPECT_EQ(userMails[0]->getContents(), "please");
    // Missing keys read 0 where the constructor holds -1; the attribute is none either way.
    const UserMailInfo constructed;
    // Runs the same checks on the mail sent as an empty map and on a default-built one. Only the
    // expected number differs; status 0 and attribute 6 hold for both.
    for (const UserMailInfo* mail : {static_cast<const UserMailInfo*>(userMails[1].get()), &constructed}) {
        const int number = mail == &constructed ? -1 : 0;
        EXPECT_EQ(mail->getMailId(), number);
        EXPECT_EQ(mail->getSendUserId(), number);
        EXPECT_EQ(mail->getSendUserLevel(), number);
        EXPECT_EQ(mail->getSendUserBossZelvakId(), number);
        EXPECT_EQ(mail->getStatus(), 0);
        EXPECT_EQ(mail->getSendUserAttributeId(), 6);
    }
    DataWriter::deleteUserMailInfo(5);
    ASSERT_EQ(userMails.size(), 2u);
    EXPECT_EQ(userMails[1]->getMailId(), 6);

    DataWriter::updateOperatorMailData(answer(R"({"data":{"mails":{"operator_mails":[
        {"id":1,"zelvak_id":2,"friend_point":10,"zelvak_stones":3,"send_date":"2026-01-01T00:01:00",
         "contents":"gift","status":0},
        {"id":2,"send_date":""},{"id":1,"contents":"same id"}]}}})"));
    const auto& operatorMails = mirror().getOperatorMailInfoList();
    ASSERT_EQ(operatorMails.size(), 3u);
    // Dates are read as UTC and kept in seconds: one minute past the start of 2026 is 1767225600 +
    // 60.
    EXPECT_EQ(operatorMails[0]->getSendDate(), 1767225600 + 60);
    EXPECT_EQ(operatorMails[0]->getZelvakStones(), 3);
    EXPECT_EQ(operatorMails[1]->getSendDate(), -1) << "an empty date stays -1";
    // Missing keys do not share one default within a mail: the species reads -1, friend points and
    // stones read 0.
    EXPECT_EQ(operatorMails[1]->getZelvakId(), -1);
    EXPECT_EQ(operatorMails[1]->getFriendPoint(), 0);
    EXPECT_EQ(operatorMails[1]->getZelvakStones(), 0);
    EXPECT_EQ(OperatorMailInfo().getFriendPoint(), -1);

    DataWriter::changeOperatorMailData(1, MailStatus::Read);
    // No mail has id 9. The call must pass without effect and must not create one.
    DataWriter::changeOperatorMailData(9, MailStatus::Deleted);
    EXPECT_EQ(operatorMails[0]->getStatus(), MailStatus::Read);
    EXPECT_EQ(operatorMails[2]->getStatus(), MailStatus::Unread) << "only the first mail with the id";
    // The lookup stops at the first match, as the status change does, so both reach the same one
    // of the two mails with id 1.
    EXPECT_EQ(mirror().getOperatorMailInfo(1), operatorMails[0].get());
    EXPECT_EQ(mirror().getOperatorMailInfo(9), nullptr);

    // An empty mails map and an answer without mails have the same effect: the list is emptied.
    DataWriter::updateUserMailData(answer(R"({"data":{"mails":{}}})"));
    DataWriter::updateOperatorMailData(answer(R"({"data":{}})"));
    EXPECT_TRUE(userMails.empty());
    EXPECT_TRUE(operatorMails.empty());
}

// The experience figures of the mirror's creatures and player over level tables with equal rows and
// levels outside them.
TEST_F(ProgressDataWriterTest, ExperienceRatiosOfTheMirrorStayDefined) {
    using Fenwaro::Data::Local::LevelDataManager;
    // Levels 1 and 2 share the total 0, so the step between them has no width and a plain division
    // over it would be 0/0. Level 3 is the top row.
    writeList("res/dat/player_level_list.dat", R"({"id":1,"level":1,"exp":0},{"id":2,"level":2,"exp":0},
                                                  {"id":3,"level":3,"exp":50})");
    // The rows form two tables by exp_type. Type 1 has totals 0, 0 and 100 for levels 1 to 3; type
    // 2 has level 1 alone. In the fixture's creature list, species 2 uses type 1 and species 3
    // type 2.
    writeList("res/dat/zelvak_level_list.dat", R"({"id":1,"level":1,"exp":0,"exp_type":2},
                                                  {"id":2,"level":1,"exp":0,"exp_type":1},
                                                  {"id":3,"level":2,"exp":0,"exp_type":1},
                                                  {"id":4,"level":3,"exp":100,"exp_type":1})");
    auto& levels = *LevelDataManager::getInstance();
    ASSERT_TRUE(levels.loadLocalData());
    DataWriter::updateUserZelvakData(answer(R"({"data":{"user":{"user_zelvaks":[
        {"user_zelvak_id":1,"zelvak_id":3,"exp":0,"level":1},
        {"user_zelvak_id":2,"zelvak_id":2,"exp":0,"level":2}]}}})"));
    // Species 3 has max level 1: at the top of its table the gauge is full.
    const auto* top = mirror().getUserZelvakInfo(1);
    EXPECT_FLOAT_EQ(levels.getCurrentZelvakEXPRatio(top, top->getExp()), 1.0f);
    // Creature 1 has no level above it, and -1 says so.
    EXPECT_EQ(levels.getRequiredEXPToNextLevel(top, top->getLevel(), top->getExp(), false), -1);
    const auto* flat = mirror().getUserZelvakInfo(2);
    const float ratio = levels.getCurrentZelvakEXPRatio(flat, flat->getExp());
    // Only the range is fixed, not the value. The test also fails on NaN, since comparisons with
    // NaN are false.
    EXPECT_TRUE(ratio >= 0.0f && ratio <= 1.0f) << ratio;

    // Levels 1 and 3 are the ends of the player table; 0, -3, 4 and 1000 lie outside it.
    for (const int level : {0, -3, 1, 3, 4, 1000}) {
        SCOPED_TRACE(level);
        DataWriter::updateUserData(
            answer(R"({"data":{"user":{"level":)" + std::to_string(level) + R"(,"exp":20}}})"));
        const float r = levels.getCurrentEXPRatio(mirror().getLevel(), mirror().getExp());
        EXPECT_TRUE(r >= 0.0f && r <= 1.0f) << r;
        const int required = levels.getRequiredEXPToNextLevel(mirror().getLevel(), mirror().getExp());
        // With 20 experience, 30 is 50 - 20 and -20 is 0 - 20, each a row's total less what the
        // player has; -1 means no next level. Which of them a level outside the table gets is left
        // open.
        EXPECT_TRUE(required == -1 || required == 30 || required == -20) << required;
    }
    DataWriter::updateUserData(answer(R"({"data":{"user":{"level":1,"exp":0}}})"));
    EXPECT_FLOAT_EQ(levels.getCurrentEXPRatio(mirror().getLevel(), mirror().getExp()), 1.0f)
        << "a level needing no experience counts as complete";
}

}  // namespace
