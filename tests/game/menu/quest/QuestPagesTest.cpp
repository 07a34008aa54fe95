// The road to a battle, first half: the quest top, the dungeon and stage lists with their marks and
// times, and the box and stamina checks before the helper request.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/server/Stamina.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/quest/QuestDungeonContents.h"
#include "game/scenes/menu/quest/QuestMarks.h"
#include "game/scenes/menu/quest/QuestStageContents.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "game/scenes/menu/quest/TableViewDungeonCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
namespace Stamina = Fenwaro::Data::Stamina;

// The marks depend on the status and on whether it belongs to a stage. Status 3 gives a dungeon no
// mark, but gives a stage the same marks that status 0 gives a dungeon.
TEST(QuestRules, MarksByStatus) {
    struct Case {
        int status;
        bool stage;
        QuestMarks marks;
    };
    const Case cases[] = {{0, false, {false, true, false}}, {1, false, {false, false, false}},
                          {2, false, {false, false, true}}, {3, false, {false, false, false}},
                          {3, true, {false, true, false}},  {4, true, {true, false, false}}};
    for (const Case& c : cases) {
        const QuestMarks m = questMarks(c.status, c.stage);
        EXPECT_EQ(m.keep, c.marks.keep) << c.status;
        EXPECT_EQ(m.isNew, c.marks.isNew) << c.status << " stage " << c.stage;
        EXPECT_EQ(m.cleared, c.marks.cleared) << c.status;
    }
}

TEST(QuestRules, RemainingTimeUnits) {
    struct Case {
        std::int64_t seconds, number;
        std::string unit;
    };
    // A unit begins one second past its limit: 3600 s is still 60 分, and 3601 s is 1 時間. The
    // number is cut, not rounded, so 3569 s gives 59. At 60 s or less, negative values included,
    // the unit is empty.
    const Case cases[] = {{60, 0, ""},         {61, 1, "分"},    {3600, 60, "分"}, {3601, 1, "時間"},
                          {86400, 24, "時間"}, {86401, 1, "日"}, {3569, 59, "分"}, {-5, 0, ""}};
    for (const Case& c : cases) {
        const RemainingTime r = remainingTimeOf(c.seconds);
        EXPECT_EQ(r.unit, c.unit) << c.seconds;
        // With an empty unit there is no time to show, so the number is left unchecked.
        if (!c.unit.empty()) {
            EXPECT_EQ(r.number, c.number) << c.seconds;
        }
    }
}

TEST(QuestRules, StaminaAsItStands) {
    struct Case {
        int stored, max;
        std::int64_t untilFull;
        int shown, minutes, seconds;
    };
    // One point takes 300 s, and a part of that still counts as a missing point. With 301 s to go,
    // two points are missing: 20 - 2 = 18, and the next is due in 1 s. At exactly 300 s one is
    // missing and the wait reads 5:00, not 0:00. The stored 5 plays no part in these. A stored
    // value at or above the maximum stands as it is, and the result does not fall below zero:
    // 99999 s against a maximum of 3 gives 0, with 99 s left over.
    const Case cases[] = {{5, 20, 301, 18, 0, 1},  {5, 20, 300, 19, 5, 0}, {5, 20, 1, 19, 0, 1},
                          {5, 20, 0, 20, 0, 0},    {25, 20, -9, 25, 0, 0}, {20, 20, 600, 20, 0, 0},
                          {0, 3, 99999, 0, 1, 39}, {5, 20, 600, 18, 5, 0}};
    for (const Case& c : cases) {
        // Now is fixed at 1000 and the full time is set relative to it, so 301 becomes 1301 and -9
        // becomes 991, a moment already past.
        const Stamina::Now now = Stamina::at(c.stored, c.max, 1000 + c.untilFull, 1000);
        EXPECT_EQ(now.stamina, c.shown) << c.stored << "/" << c.max << " in " << c.untilFull;
        EXPECT_EQ(now.minutes, c.minutes) << c.untilFull;
        EXPECT_EQ(now.seconds, c.seconds) << c.untilFull;
    }
}

// Sets the virtual clock to a known Sunday, so the weekday and event dungeons and the stamina do
// not depend on the day the tests run. The rows of a player are changed on the server before the
// status is loaded.
class QuestPagesTest : public menutest::MenuPageTest {
protected:
    static constexpr std::int64_t kSunday = 1798372800;  // 2026-12-27T12:00:00Z

    void SetUp() override {
        MenuPageTest::SetUp();
        // The clock takes milliseconds, while kSunday and the stamina times are in seconds.
        mApp.clock().setEpochMilliseconds(kSunday * 1000);
    }
    // `assignments` is the SET list of an UPDATE, written as column = value. The update comes
    // before loadStatus so that the client receives the changed figures.
    void playerWith(int id, const std::string& assignments = "") {
        loginAs(id);
        // Without this check an empty list would leave an UPDATE that has nothing to set, which is
        // not valid SQL.
        if (!assignments.empty())
            mServer->game().database().transact([&](SQLite::Database& db) {
                db.exec("UPDATE users SET " + assignments + " WHERE id = " + std::to_string(id));
            });
        loadStatus();
    }
};

TEST_F(QuestPagesTest, TheNormalRoadEndsAtTheFirstDungeonNotClearedNewestFirst) {
    playerWith(2);  // dungeon 1 cleared, 2 under way
    // Dungeon 2 is not cleared yet, so the road stops there and nothing after it is listed. The
    // newest comes first, as with the stages below.
    EXPECT_EQ(QuestDungeonContents::listDungeons(0, kSunday, 0), (std::vector<int>{2, 1}));
    EXPECT_EQ(QuestStageContents::listStages(2), (std::vector<int>{202, 201}));
    // On a Sunday: no weekday dungeon plays; the open event dungeon does, the ended one does not.
    EXPECT_EQ(QuestDungeonContents::listDungeons(1, kSunday, 0), (std::vector<int>{1001}));
    // The moment is the same, but with 1 as the third argument the Monday dungeon, 7, is listed
    // after the event dungeon.
    EXPECT_EQ(QuestDungeonContents::listDungeons(1, kSunday, 1), (std::vector<int>{1001, 7}));
}

TEST_F(QuestPagesTest, ANewPlayerSeesOneNewDungeonWithItsFirstStage) {
    // The player's stage records are removed before the login, so the status that is loaded holds
    // no progress at all.
    mServer->game().database().transact(
        [](SQLite::Database& db) { db.exec("DELETE FROM stages WHERE user_id = 1"); });
    playerWith(1);
    auto* page = open<QuestDungeonContents>(0);
    ASSERT_EQ(page->getDungeonIds(), std::vector<int>{1});
    EXPECT_EQ(page->getTitle(), "ノーマルクエスト");
    auto* cell = dynamic_cast<TableViewDungeonCell*>(page->getTableView()->cellAtIndex(0));
    // The table returns a general cell; the cast gives null if it is of another class, and the
    // parts below could not be read.
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->part(TableViewDungeonCell::NewTag)->isVisible());
    EXPECT_FALSE(cell->part(TableViewDungeonCell::ClearTag)->isVisible());
    EXPECT_EQ(QuestStageContents::listStages(1), std::vector<int>{101});
}

TEST_F(QuestPagesTest, AWeekdayDungeonShowsTheMinutesLeftToday) {
    const auto* monday = Fenwaro::Data::Helper::getDungeonInfo(7);
    ASSERT_NE(monday, nullptr);
    // The time of day and the weekday are filled in and the rest stays zero. tm_wday counts from
    // Sunday as 0, so 1 is Monday, the day of this dungeon.
    std::tm local{};
    local.tm_hour = 23;
    local.tm_min = 0;
    local.tm_sec = 30;
    local.tm_wday = 1;
    const RemainingTime left = remainingTimeOf(dungeonRemainingSeconds(*monday, 0, local));
    // At 23:00:30 about 59 and a half minutes of the day are left, which is cut to 59.
    EXPECT_EQ(left.number, 59);
    // The unit is a C string, so its text has to be compared; EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(left.unit, "分");
    local.tm_min = 59;
    local.tm_sec = 10;
    // Under a minute is left at 23:59:10, so there is no unit to show.
    EXPECT_STREQ(remainingTimeOf(dungeonRemainingSeconds(*monday, 0, local)).unit, "");
}

TEST_F(QuestPagesTest, AFullBoxRefusesEveryDungeon) {
    // The limit is set equal to the number owned: a box that is exactly full is already refused.
    playerWith(2, "max_zelvak_box = 7");  // player 2 owns 7
    auto* page = open<QuestDungeonContents>(0);
    touchRow(page, 0);
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。");
    EXPECT_TRUE(mManager->changes.empty());
}

TEST_F(QuestPagesTest, StaminaShortRefusesAndEnoughAsksForHelpersThenOpensTheChoice) {
    std::vector<int> candidates;
    int chosenStage = -1;
    // Replaces the maker of the helper page, so the test can record the stage and the candidates
    // it is given. It returns a placeholder with the real page's contents info, which is why the
    // change is still recorded under id 20.
    contentsMakerOf<QuestFriendContents, int, int, std::vector<int>>() = [&](int, int stage,
                                                                             std::vector<int> ids) {
        chosenStage = stage;
        candidates = ids;
        return PlaceholderContents::create(ContentsInfoOf<QuestFriendContents>::value);
    };
    // Full in 5 minutes and 1 second from 16: 14 now, short of stage 202's cost.
    playerWith(2, "stamina_full_at = " + std::to_string(kSunday + 301));
    auto* page = open<QuestStageContents>(2);
    const int cost = Fenwaro::Data::Helper::getStaminaConsideredBonusType(2, 202);
    ASSERT_GT(cost, 0);
    // The cost comes from the stage data. The refusal is tried only while that cost is above the
    // 14 points the player has; otherwise this part is skipped.
    if (cost > 14) {
        touchRow(page, 0);
        mApp.advance(0.3);
        EXPECT_EQ(dialogMessage(), "体力が足りないようです。");
        // Stamina is checked before the helpers are asked for, so the refusal costs no request.
        EXPECT_EQ(callsTo("friends/available"), 0u);
        pressOK();
    }

    // A full time of 0 lies far in the past, so the stamina counts as full.
    mServer->game().database().transact(
        [](SQLite::Database& db) { db.exec("UPDATE users SET stamina_full_at = 0 WHERE id = 2"); });
    loadStatus();
    // The same page is touched again without being reopened, so it has to use the stamina just
    // loaded and not a figure kept from when it was opened.
    touchRow(page, 0);
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_EQ(mManager->changes.back().contentsId, 20);
    EXPECT_EQ(chosenStage, 202);
    EXPECT_FALSE(candidates.empty());
    const auto sent = receivedData("friends/available");
    EXPECT_EQ(sent.at("dungeon_id"), "2");
    EXPECT_EQ(sent.at("stage_id"), "202");
}

TEST_F(QuestPagesTest, BackFromAWeekdayStageListIsTheWeekdayTitledList) {
    playerWith(2);
    auto* stages = open<QuestStageContents>(7);
    EXPECT_EQ(stages->getTitle(), "月曜の試練");
    ContentsArea* back = stages->getBackContents();
    // The back page is chosen by the dungeon: 7 is a weekday dungeon, so its stages lead back to
    // the weekday list, id 18. The normal list itself leads back to the quest top, id 17.
    EXPECT_EQ(back->getTitle(), "曜日クエスト");
    EXPECT_EQ(back->getContentsId(), 18);
    EXPECT_EQ(open<QuestDungeonContents>(0)->getBackContents()->getContentsId(), 17);
}

TEST_F(QuestPagesTest, Screenshots) {
    playerWith(2);
    open<QuestTopContents>();
    mApp.advance(0.5);
    screenshot("quest_top");
    mManager->requestChangeContents(QuestDungeonContents::create(0), ContentsChangeDirection::Forward, false);
    mApp.advance(0.5);
    screenshot("quest_dungeons");
    mManager->requestChangeContents(QuestStageContents::create(2), ContentsChangeDirection::Forward, false);
    mApp.advance(0.5);
    screenshot("quest_stages");
}

}  // namespace
