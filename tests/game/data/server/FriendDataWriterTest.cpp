/*
 * Exercises the writers that turn server answers into the friend list of the user data mirror.
 * Each test passes JSON text through answer() to a DataWriter call and reads the outcome back
 * through mirror(). Friends and quest helpers share one list and differ by a flag, so the tests
 * compare whole rows in order, which shows a record that moved or stayed behind as well as one
 * that is gone. Most expectations depend on the four players that setUpList() stores first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "tests/game/data/server/ServerDataTestSupport.h"

namespace {

using Fenwaro::Data::UserFriendInfo;
using Fenwaro::Data::Server::DataWriter;
using Fenwaro::Data::Server::UserDataManager;
using server_test::answer;
using server_test::mirror;

// The list as (user id, friend flag, name) in order.
using Row = std::tuple<int, bool, std::string>;
// Copies the values out of the records, so a result taken before a call can be compared with the
// list after it.
std::vector<Row> friends() {
    std::vector<Row> rows;
    for (const auto& f : mirror().getUserFriendInfoList())
        rows.emplace_back(f->getUserId(), f->isFriend(), f->getName());
    return rows;
}

// Builds one player as JSON text. The leader's user_zelvak_id is 100 plus the player id, so player
// 5 carries 105 and a test can tell whose leader was stored. The name goes in unescaped and must
// not hold quotes or backslashes. A zelvakId outside the fixture's master list, such as 999, gives
// a leader that cannot be built.
std::string player(int id, bool isFriend, const std::string& name, int zelvakId = 1) {
    return R"({"id":)" + std::to_string(id) + R"(,"is_friend":)" + (isFriend ? "true" : "false") +
           R"(,"name":")" + name + R"(","lv":9,"zelvak":{"user_zelvak_id":)" + std::to_string(100 + id) +
           R"(,"zelvak_id":)" + std::to_string(zelvakId) + R"(,"level":3}})";
}

class FriendDataWriterTest : public server_test::ServerDataTest {
protected:
    // Friends 1 and 2, then helper candidates 3 and 4 of an earlier quest.
    void setUpList() {
        DataWriter::updateUserFriendData(answer(
            R"({"data":{"user":{"user_friends":[)" + player(1, true, "a") + "," + player(2, true, "b") + "," +
            player(3, false, "c") + "," + player(4, false, "d") + "]}}}"));
        ASSERT_EQ(friends().size(), 4u);
    }
};

TEST_F(FriendDataWriterTest, TheUserStatusArrayReplacesTheListOneRecordPerPlayer) {
    setUpList();
    // Five records come in and two stay. The second record of player 5 displaces the first and
    // takes the later place, hence 6 before 5. Player 7 has a species the master list lacks, and
    // the last record has a leader but no id; both are left out.
    DataWriter::updateUserFriendData(answer(
        R"({"data":{"user":{"user_friends":[)" + player(5, true, "first") + "," + player(6, true, "x") + "," +
        player(5, true, "later") + "," + player(7, true, "unknown leader", 999) + "," +
        R"({"name":"no id","zelvak":{"zelvak_id":1}})" + "]}}}"));
    EXPECT_EQ(friends(), (std::vector<Row>{{6, true, "x"}, {5, true, "later"}}));

    const UserFriendInfo* f = mirror().getUserFriendInfo(5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getLv(), 9);
    ASSERT_NE(f->getZelvakInfo(), nullptr);
    EXPECT_EQ(f->getZelvakInfo()->getUserZelvakId(), 105);
    // The answer carries only the species number; the name is looked up in the master list.
    EXPECT_EQ(f->getZelvakInfo()->getName(), "one");
    EXPECT_EQ(mirror().getUserFriendInfo(7), nullptr);
}

TEST_F(FriendDataWriterTest, AFriendAcceptMapAddsOnePlayerAtTheEnd) {
    setUpList();
    // Here user_friends holds a single map, not the array that the replacing call reads.
    DataWriter::addUserFriendData(
        answer(R"({"data":{"user":{"user_friends":)" + player(9, true, "new") + "}}}"));
    EXPECT_EQ(std::get<0>(friends().back()), 9);

    // An accepted helper: the earlier record goes, the new one comes last.
    DataWriter::addUserFriendData(
        answer(R"({"data":{"user":{"user_friends":)" + player(3, true, "c2") + "}}}"));
    EXPECT_EQ(friends(),
              (std::vector<Row>{
                  {1, true, "a"}, {2, true, "b"}, {4, false, "d"}, {9, true, "new"}, {3, true, "c2"}}));

    // A refusal has no map; an array or a player without a buildable leader adds nothing and keeps the
    // player's old record.
    const auto before = friends();
    DataWriter::addUserFriendData(answer(R"({"data":{"user":{}}})"));
    DataWriter::addUserFriendData(
        answer(R"({"data":{"user":{"user_friends":[)" + player(8, true, "arr") + "]}}}"));
    DataWriter::addUserFriendData(
        answer(R"({"data":{"user":{"user_friends":)" + player(1, true, "lost", 999) + "}}}"));
    EXPECT_EQ(friends(), before);
}

TEST_F(FriendDataWriterTest, TheHelperListKeepsTheFriendsAndReplacesTheHelpers) {
    setUpList();
    // Helpers 3 and 4 go first and friends 1 and 2 stay. The new records are then put at the end,
    // each displacing an older one with its id, so friend 2 moves behind helper 6.
    DataWriter::updateUserFriendDataForFriendAvailable(
        answer(R"({"data":{"user_friends":[)" + player(6, false, "h6") + "," + player(2, true, "b2") + "," +
               player(4, false, "d2") + "]}}"));
    EXPECT_EQ(friends(),
              (std::vector<Row>{{1, true, "a"}, {6, false, "h6"}, {2, true, "b2"}, {4, false, "d2"}}));

    // The search answer's single map under the same key is not a helper list: only the old helpers go.
    DataWriter::updateUserFriendDataForFriendAvailable(
        answer(R"({"data":{"user_friends":)" + player(8, false, "found") + "}}"));
    EXPECT_EQ(friends(), (std::vector<Row>{{1, true, "a"}, {2, true, "b2"}}));

    // The helper list sits under data, not data/user, and the user-status array under data/user.
    DataWriter::updateUserFriendDataForFriendAvailable(
        answer(R"({"data":{"user":{"user_friends":[)" + player(5, false, "wrong") + "]}}}"));
    DataWriter::updateUserFriendData(
        answer(R"({"data":{"user_friends":[)" + player(5, false, "wrong") + "]}}"));
    // The second call finds no array under data/user and so replaces the list with nothing.
    EXPECT_TRUE(friends().empty());
}

TEST_F(FriendDataWriterTest, DeletingAFriend) {
    setUpList();
    // One call takes the id from an answer, the other as an argument. Neither looks at the friend
    // flag: 2 is a friend, 4 a helper.
    DataWriter::deleteUserFriendInfo(answer(R"({"data":{"delete_friend_user_id":2}})"));
    DataWriter::deleteUserFriendData(4);
    EXPECT_EQ(friends(), (std::vector<Row>{{1, true, "a"}, {3, false, "c"}}));
    DataWriter::deleteUserFriendInfo(answer(R"({"data":{}})"));
    EXPECT_EQ(friends().size(), 2u) << "a missing id means user 0";
}

// A record built by hand and one read from an answer with absent keys differ in user id (0 against
// -1), friend flag (true against false) and attribute (6 against 0), so neither set of defaults
// can replace the other.
TEST_F(FriendDataWriterTest, MissingKeysReadOtherwiseThanTheConstructorSets) {
    const UserFriendInfo constructed;
    EXPECT_EQ(constructed.getUserId(), 0);
    EXPECT_EQ(constructed.getLv(), 0);
    EXPECT_TRUE(constructed.isFriend());
    EXPECT_EQ(constructed.getAttributeId(), 6);
    EXPECT_EQ(constructed.getZelvakInfo(), nullptr);

    const auto read = UserFriendInfo::createWithValueMap(answer(R"({"zelvak":{"zelvak_id":3}})"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getUserId(), -1);
    EXPECT_EQ(read->getLv(), 0);
    EXPECT_EQ(read->getName(), "");
    EXPECT_EQ(read->getIntroduce(), "");
    EXPECT_FALSE(read->isFriend());
    EXPECT_EQ(read->getAttributeId(), 0);
    EXPECT_EQ(UserFriendInfo::createWithValueMap(answer(R"({"id":1,"is_friend":1})")), nullptr)
        << "no leader";

    // A copy (the quest's helper) owns a copy of the leader.
    UserFriendInfo copy = *read;
    ASSERT_NE(copy.getZelvakInfo(), nullptr);
    // Two distinct pointers mean that the copy does not depend on the lifetime of the original's
    // leader.
    EXPECT_NE(copy.getZelvakInfo(), read->getZelvakInfo());
    EXPECT_EQ(copy.getZelvakInfo()->getName(), "three");
    // Assigning from a record without a leader has to drop the one the copy already owns.
    copy = constructed;
    EXPECT_EQ(copy.getZelvakInfo(), nullptr);
}

}  // namespace
