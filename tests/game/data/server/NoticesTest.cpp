/*
 * Checks which notices and gachas count as current at a given second, and the HTML pages made from
 * them. The fixture installs a virtual clock that stands at a fixed noon; a test loads its data
 * through DataWriter and then moves the clock with at() to watch the choice change. The data
 * managers are reached as singletons, and the fixture resets the process state before and after
 * each test. Pages are compared as complete strings, so paragraph order and escaping count too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/ProcessState.h"
#include "game/data/constants/ServerConstants.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/GachaDataManager.h"
#include "game/data/server/NotificationDataManager.h"
#include "tests/game/data/server/ServerDataTestSupport.h"

namespace {

using Fenwaro::Data::Server::DataWriter;
using Fenwaro::Data::Server::GachaDataManager;
using Fenwaro::Data::Server::NotificationDataManager;
using server_test::answer;
namespace GachaType = Fenwaro::Constants::GachaType;

// The news page and the gacha page share this frame and must match it to the character. A page
// without entries is the head followed directly by the tail.
const std::string kHead =
    "<html><body style=\"color: white; font-size: 0.8em; -webkit-user-select: none; -webkit-touch-callout: "
    "none; "
    "\">";
const std::string kTail = "</body></html>";

// Noon of 2026-01-10, UTC.
constexpr std::int64_t kNow = 1767225600 + 9 * 86400 + 12 * 3600;
// The same moment as kNow in the form of the server's dates: 1767225600 is the start of 2026, and
// 9 days and 12 hours later it is noon on the 10th. The two must change together.
constexpr const char* kNowText = "2026-01-10T12:00:00";

class NoticesTest : public ::testing::Test {
protected:
    NoticesTest() {
        engine::ProcessState::resetAll();
        mClock.setEpochMilliseconds(kNow * 1000);
        engine::setClock(&mClock);
    }
    ~NoticesTest() override {
        // The engine was given a plain pointer to mClock, which dies with this fixture, so the
        // pointer is withdrawn here.
        engine::setClock(nullptr);
        engine::ProcessState::resetAll();
    }
    // Moves the clock to `seconds` after (or before) noon.
    void at(std::int64_t seconds) { mClock.setEpochMilliseconds((kNow + seconds) * 1000); }

    engine::VirtualClock mClock;
};

const NotificationDataManager& notices() {
    return *NotificationDataManager::getInstance();
}
const GachaDataManager& gachas() {
    return *GachaDataManager::getInstance();
}

// A start date equal to the current second already counts as delivered: notice 2 starts at noon
// sharp and is on the first page. Markup inside a message comes out as visible text.
TEST_F(NoticesTest, TheNewsPageListsDeliveredNoticesLatestReceivedFirstWithTheirTextEscaped) {
    DataWriter::updateNotificationData(answer(R"({"data":{
        "login_bonus":{"message":"bonus"},"help_status":{"message":"help"},
        "notifications":[
            {"id":1,"message":"A","delivery_start_date":"2026-01-09T00:00:00"},
            {"id":2,"message":"B <b>new</b> & \"quoted\" 'x'","delivery_start_date":"2026-01-10T12:00:00"},
            {"id":3,"message":"C","delivery_start_date":"2026-01-10T12:00:01"},
            {"message":"no id","delivery_start_date":"2026-01-01T00:00:00"},
            {"id":5,"message":"<script>alert(1)</script>"}]}})"));
    EXPECT_EQ(notices().getLoginBonusMessage(), "bonus");
    EXPECT_EQ(notices().getHelpMessage(), "help");
    // Five notices were sent; the one without an id is dropped.
    EXPECT_EQ(notices().getNotificationInfoList().size(), 4u);

    // C starts a second from now; the last one, without a start, counts as delivered long ago.
    EXPECT_EQ(notices().getValidNotification(),
              kHead + "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>" +
                  "<p>B &lt;b&gt;new&lt;/b&gt; &amp; &quot;quoted&quot; &#39;x&#39;</p>" + "<p>A</p>" +
                  kTail);
    at(1);
    // C appears between the last notice and B, the place its position in the array gives it. The
    // order does not follow the start dates, or C would be on top.
    EXPECT_EQ(notices().getValidNotification(),
              kHead + "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p><p>C</p>" +
                  "<p>B &lt;b&gt;new&lt;/b&gt; &amp; &quot;quoted&quot; &#39;x&#39;</p><p>A</p>" + kTail);

    // An answer without these keys clears the list and both messages; nothing is carried over from
    // the previous one.
    DataWriter::updateNotificationData(answer(R"({"data":{}})"));
    EXPECT_EQ(notices().getValidNotification(), kHead + kTail);
    EXPECT_EQ(notices().getLoginBonusMessage(), "");
    EXPECT_EQ(notices().getHelpMessage(), "");
}

TEST_F(NoticesTest, TheMaintenanceNoticeIsTheFirstWhoseWindowHoldsNow) {
    const auto status = answer(R"({"data":{"maintenance_notifications":[
        {"id":1,"name":"later","message":"m1","delivery_start_time":"2026-01-10T13:00:00",
         "delivery_end_time":"2026-01-10T14:00:00"},
        {"id":2,"name":"now","message":"m2","delivery_start_time":"2026-01-10T12:00:00",
         "delivery_end_time":"2026-01-10T13:00:00"},
        {"name":"no id","delivery_start_time":"2026-01-01T00:00:00","delivery_end_time":"2027-01-01T00:00:00"}]}})");
    DataWriter::updateNotificationData(status);
    // Writing the same answer twice must not double the list. The entry without an id is dropped,
    // which matters below: its window spans the whole year and would otherwise be found at offset
    // -1.
    DataWriter::updateNotificationData(status);
    EXPECT_EQ(notices().getMaintenanceNotificationInfoList().size(), 2u)
        << "each user status replaces the list";

    // Both ends of a window belong to it. At 3600, 13:00:00, notice 2 is in its last second and
    // notice 1 in its first; both hold, and 1 wins because it stands earlier in the list. At 7200
    // notice 1 is still valid, and a second later the result is null.
    const struct {
        std::int64_t offset;
        int id;  // 0: none
    } cases[] = {{-1, 0}, {0, 2}, {3599, 2}, {3600, 1}, {3601, 1}, {7200, 1}, {7201, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        at(c.offset);
        const auto* notice = notices().getValidMaintenanceNotificationInfo();
        EXPECT_EQ(notice ? notice->getId() : 0, c.id);
    }
    at(0);
    ASSERT_NE(notices().getValidMaintenanceNotificationInfo(), nullptr);
    EXPECT_EQ(notices().getValidMaintenanceNotificationInfo()->getName(), "now");
    EXPECT_EQ(notices().getValidMaintenanceNotificationInfo()->getMessage(), "m2");
}

// A permanent gacha is taken only while no dated one of its category runs, wherever it stands:
// number 1 heads the list and still gives way to 3. Of the two permanent ones, the earlier is
// used.
TEST_F(NoticesTest, TheGachaOfACategoryIsTheFirstRunningOneElseThePermanentOne) {
    DataWriter::updateGachaData(answer(std::string(R"({"data":{"gachas":[
        {"id":1,"category":1,"is_permanent":true,"message":"stone always"},
        {"id":2,"category":1,"start_time":"2026-01-10T11:00:00","end_time":"2026-01-10T11:59:00","message":"ended"},
        {"id":3,"category":1,"start_time":")") +
                                       kNowText +
                                       R"(","end_time":"2026-01-10T13:00:00","message":"stone <now>"},
        {"id":4,"category":1,"start_time":"2026-01-10T12:30:00","end_time":"2026-01-10T14:00:00"},
        {"id":5,"start_time":"2026-01-10T12:10:00","end_time":"2026-01-10T12:20:00","message":"friend"},
        {"id":6,"category":1,"is_permanent":true,"start_time":"2030-01-01T00:00:00"}]}})"));
    ASSERT_EQ(gachas().getGachaInfoList().size(), 6u);
    // Gacha 5 was sent without a category, and the missing key reads as the friend-point one.
    EXPECT_EQ(gachas().getGachaInfoList()[4]->getCategory(), GachaType::FriendPoint);

    // Gacha 2 runs from -3600 to -60, both ends included, and the permanent gacha 1 fills the gap
    // until noon. From 1800 to 3600 both 3 and 4 run, and 3 wins by its place in the list; at 3601
    // only 4 is left. Gacha 5 runs from 600 to 1200 with no permanent one behind it, hence 0
    // outside that span.
    const struct {
        std::int64_t offset;
        int stone;    // the valid stone gacha's id
        int friendP;  // the valid friend-point gacha's id, 0 when none
    } cases[] = {{-3600, 2, 0}, {-60, 2, 0},  {-59, 1, 0},  {-1, 1, 0},   {0, 3, 0},
                 {600, 3, 5},   {1200, 3, 5}, {1201, 3, 0}, {1800, 3, 0}, {3600, 3, 0},
                 {3601, 4, 0},  {7200, 4, 0}, {7201, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        at(c.offset);
        const auto* stone = gachas().getValidGachaInfo(GachaType::ZelvakStone);
        // Gacha 1 is permanent, so this category has a result at each offset.
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(stone->getId(), c.stone);
        const auto* friendPoint = gachas().getValidGachaInfo(GachaType::FriendPoint);
        EXPECT_EQ(friendPoint ? friendPoint->getId() : 0, c.friendP);
    }
    EXPECT_EQ(gachas().getValidGachaInfo(7), nullptr);

    // The page: friend-point gacha first, whatever the list order; a category without one adds nothing.
    at(600);
    EXPECT_EQ(gachas().getValidGachaMessage(), kHead + "<p>friend</p><p>stone &lt;now&gt;</p>" + kTail);
    at(-1);
    EXPECT_EQ(gachas().getValidGachaMessage(), kHead + "<p>stone always</p>" + kTail);

    // The clock still stands at 11:59:59, past the end of this only gacha. With no permanent one
    // to fall back on, the lookup gives null and the page is the bare frame.
    DataWriter::updateGachaData(
        answer(R"({"data":{"gachas":[{"id":2,"category":1,"end_time":"2026-01-10T11:59:00"}]}})"));
    EXPECT_EQ(gachas().getValidGachaInfo(GachaType::ZelvakStone), nullptr);
    EXPECT_EQ(gachas().getValidGachaMessage(), kHead + kTail);
    DataWriter::updateGachaData(answer(R"({})"));
    EXPECT_TRUE(gachas().getGachaInfoList().empty());
}

}  // namespace
