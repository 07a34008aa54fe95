// The quest result's show, step by step on the virtual clock, with the server's answer to the report
// fixed by each test: the gauge level by level, the level-up and first-clear panels, the talismans and
// the new species' details, a lost quest, and the win that asks for a review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devserver/GameAPI.h"
#include "devserver/game/GameProtocol.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostCalls.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Label.h"
#include "engine/storage/Files.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"
#include "game/scenes/menu/quest/QuestResultContents.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/ui/TransitionSupport.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/menu/quest/QuestTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Layer = QuestResultAnimationLayer;
using Progress = Fenwaro::Data::Local::QuestProgressDataManager;
using Fenwaro::Scenes::OfudaToZelvakIconLayer;

// How the answer carries `is_first_clear`.
enum class FirstClear { Yes, No, Number, Text, Missing };

// The player's figures after the quest as the answer gives them, the creatures it brought (user
// creature id, species) and the species it discovered.
struct Payout {
    int level, exp, money, stones, stamina;
    std::vector<std::pair<int, int>> creatures;
    std::vector<int> discovered;
    FirstClear firstClear = FirstClear::No;
};

std::string answerOf(const Payout& p) {
    using devserver::MsgMap;
    devserver::ApiReply reply;
    msgpack::zone& z = reply.zone();
    std::vector<msgpack::object> added, found;
    for (const auto& [id, species] : p.creatures)
        added.push_back(MsgMap(z)
                            .setInt("user_zelvak_id", id)
                            .setInt("zelvak_id", species)
                            .setInt("level", 1)
                            .setInt("exp", 0)
                            .object());
    for (int species : p.discovered)
        found.push_back(MsgMap(z).setInt("zelvak_id", species).setInt("status", 2).object());
    MsgMap data(z);
    data.set("user", MsgMap(z)
                         .setInt("level", p.level)
                         .setInt("exp", p.exp)
                         .setInt("money", p.money)
                         .setInt("zelvak_stones", p.stones)
                         .set("add_user_zelvaks", devserver::makeArray(z, added))
                         .set("add_zelvak_discoveries", devserver::makeArray(z, found))
                         .object());
    switch (p.firstClear) {
        case FirstClear::Yes:
            data.setBool("is_first_clear", true);
            break;
        case FirstClear::No:
            data.setBool("is_first_clear", false);
            break;
        case FirstClear::Number:
            data.setInt("is_first_clear", 1);
            break;
        case FirstClear::Text:
            data.setText("is_first_clear", "true");
            break;
        case FirstClear::Missing:
            break;
    }
    reply.setData(data.object());
    reply.setSection("common_user_data", MsgMap(z).setInt("stamina", p.stamina).object());
    return reply.pack();
}

// The menu as the page sees it, with every gauge ratio the page reports kept in order.
class GaugeRecordingManager : public menutest::FakeMenuManager {
public:
    void reloadUserEXPGauge(float ratio) override {
        FakeMenuManager::reloadUserEXPGauge(ratio);
        ratios.push_back(ratio);
    }
    std::vector<float> ratios;
};

// Where each step of a segment leaves the gauge: up by one from `from`, the last step on `to`.
std::vector<float> segment(float from, float to) {
    std::vector<float> values;
    const int steps = static_cast<int>(to - from) + 1;
    for (int i = 1; i <= steps; ++i)
        values.push_back(std::min(from + static_cast<float>(i), to));
    return values;
}

class QuestResultFlowTest : public questtest::QuestResultTest {
protected:
    void SetUp() override {
        QuestResultTest::SetUp();
        freshMenu();
    }
    void freshMenu() {
        auto menu = std::make_unique<GaugeRecordingManager>();
        mMenu = menu.get();
        mManager = std::move(menu);
    }

    // Player 2, with `before` set on the server, wins (or loses) stage 202 with `helper`; the report is
    // answered with `after`. The page is open and its answer handled when this returns.
    QuestResultContents* resultOf(const std::string& before, const Payout& after, int helper = 3,
                                  int flag = Progress::Won) {
        finishedQuest(helper, flag, before);
        answerOnce("quest/result", 200, answerOf(after));
        auto* page = open<QuestResultContents>();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        // Kept past its leaving, so its show can still be looked at.
        mPage = page;
        mLayer = page->getAnimationLayer();
        const bool answered =
            mApp.runUntil([&] { return hasReload("questResult") || !mManager->changes.empty(); });
        EXPECT_TRUE(answered);
        mStart = mApp.frame();
        return page;
    }
    // Runs on to `seconds` after the answer was handled.
    void at(double seconds) {
        const auto target =
            mStart + static_cast<std::uint64_t>(std::lround(seconds / engine::testing::TestApp::kFrame));
        if (target > mApp.frame()) mApp.step(static_cast<int>(target - mApp.frame()));
    }
    float gauge() const { return mLayer->getGauge()->getValue(); }
    std::string label(int tag) const { return mLayer->resultLabel(tag)->getString(); }
    engine::Label* panelLabel(int tag) const {
        return static_cast<engine::Label*>(mLayer->getLevelUpPanel()->getChildByTag(tag));
    }
    std::vector<OfudaToZelvakIconLayer*> talismans() const {
        std::vector<OfudaToZelvakIconLayer*> found;
        for (engine::Node* child : mLayer->getZelvakBase()->getChildren())
            if (auto* t = dynamic_cast<OfudaToZelvakIconLayer*>(child)) found.push_back(t);
        return found;
    }
    int turned() const {
        const auto all = talismans();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](OfudaToZelvakIconLayer* t) {
            return t->getZelvakIcon()->getOpacity() == 255 && t->getOfudaIcon()->getOpacity() == 0;
        }));
    }
    std::size_t levelUpSounds() const {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            if (call.find(Fenwaro::ResourcesPath::SE::LevelUp) != std::string::npos) ++n;
        return n;
    }

    GaugeRecordingManager* mMenu = nullptr;
    engine::RefPtr<QuestResultContents> mPage;
    Layer* mLayer = nullptr;
    std::uint64_t mStart = 0;
};

// Level 5 at 80 of 161 points (49.7 %) to level 7 at 125 of 250 (50 %).
TEST_F(QuestResultFlowTest, TwoLevelsGainedFillTheGaugeTwiceWithAPanelForEach) {
    auto* page = resultOf("level = 5, exp = 333, money = 1000", {7, 743, 1350, 23, 13, {}, {}});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(label(Layer::kMoneyTag), "350");
    EXPECT_EQ(label(Layer::kExpTag), "410");
    const float start = 80.0f / 161 * 100;

    at(0.2);  // the first segment, on its way to the top
    EXPECT_GT(gauge(), start + 10);
    EXPECT_LT(gauge(), 100);
    EXPECT_FALSE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_EQ(mLayer->getShownLevel(), 5);

    at(0.9);  // full; the first panel has slid in and told level 6
    EXPECT_FLOAT_EQ(gauge(), 100);
    EXPECT_EQ(label(Layer::kRemainTag), "0");
    EXPECT_TRUE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_EQ(mLayer->getLevelUpPanel()->getPosition(), engine::Vec2(360, 640));
    EXPECT_EQ(mLayer->getShownLevel(), 6);
    EXPECT_TRUE(hasReload("level 6"));
    EXPECT_TRUE(hasReload("stamina 13")) << "the server refilled it";
    EXPECT_FALSE(hasReload("level 7"));

    at(2.5);  // the panel has faded out; the second segment runs from empty
    EXPECT_FALSE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_EQ(mLayer->getLevelUpPanel()->getOpacity(), 255);
    EXPECT_GT(gauge(), 0);
    EXPECT_LT(gauge(), 100);

    at(3.5);  // the second panel: level 7
    EXPECT_TRUE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_EQ(mLayer->getShownLevel(), 7);
    EXPECT_TRUE(hasReload("level 7"));

    at(5.5);  // the last segment ends on the new ratio; the creature panel follows
    EXPECT_FALSE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_FLOAT_EQ(gauge(), 50);
    EXPECT_EQ(label(Layer::kRemainTag), "125");
    EXPECT_TRUE(mLayer->getZelvakBase()->isVisible());
    EXPECT_FALSE(mLayer->getFirstClearPanel()->isVisible());
    EXPECT_EQ(levelUpSounds(), 2u);

    // Every step the menu was told: 51 to the top, 101 from empty to the top, 51 to 50 %.
    std::vector<float> expected = segment(start, 100);
    for (float v : segment(0, 100))
        expected.push_back(v);
    for (float v : segment(0, 50))
        expected.push_back(v);
    ASSERT_EQ(mMenu->ratios.size(), expected.size());
    EXPECT_EQ(expected.size(), 51u + 101u + 51u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(mMenu->ratios[i], expected[i] / 100, 1e-5) << "step " << i;
}

// Each level-up panel tells what the table gains from the level shown to the next; a level past the
// table's end tells nothing rather than reading a row that is not there.
TEST_F(QuestResultFlowTest, LevelUpPanelsTellTheGainsTheTableHolds) {
    struct Shown {
        std::string cost, stamina;  // "" when the label is hidden
    };
    struct Case {
        const char* before;
        Payout after;
        std::vector<Shown> panels;
    };
    const Case cases[] = {
        {"level = 5, exp = 333",
         {7, 743, 48000, 23, 13, {}, {}},
         {{"コストが2増えて26になりました！", "体力が1増えて13になりました！"}, {"", ""}}},
        {"level = 199, exp = 1354705",
         {201, 1400000, 48000, 23, 110, {}, {}},
         {{"コストが2増えて220になりました！", "体力が1増えて110になりました！"}, {"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        freshMenu();
        ASSERT_NE(resultOf(c.before, c.after), nullptr);
        std::vector<Shown> seen;
        bool wasVisible = false;
        ASSERT_TRUE(mApp.runUntil([&] {
            const bool visible = mLayer->getLevelUpPanel()->isVisible();
            if (visible && !wasVisible) {
                engine::Label* cost = panelLabel(Layer::kCostTag);
                engine::Label* stamina = panelLabel(Layer::kStaminaTag);
                seen.push_back({cost->isVisible() ? cost->getString() : "",
                                stamina->isVisible() ? stamina->getString() : ""});
            }
            wasVisible = visible;
            return mLayer->getZelvakBase()->isVisible();
        }));
        ASSERT_EQ(seen.size(), c.panels.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].cost, c.panels[i].cost) << i;
            EXPECT_EQ(seen[i].stamina, c.panels[i].stamina) << i;
        }
        EXPECT_EQ(mLayer->getShownLevel(), c.after.level);
        EXPECT_LE(gauge(), 100.0f);
    }
}

// Level 14 at 240 of 600 points (40 %) to 333 of 600 (55.5 %).
TEST_F(QuestResultFlowTest, NoLevelGainedRunsOneSegmentOfSixteenStepsToTheNewRatio) {
    ASSERT_NE(resultOf("level = 14, exp = 3627", {14, 3720, 48000, 23, 17, {}, {}}), nullptr);
    EXPECT_EQ(label(Layer::kExpTag), "93");
    at(0.06);
    EXPECT_GT(gauge(), 40);
    EXPECT_LT(gauge(), 55.5f);
    at(0.3);
    EXPECT_FLOAT_EQ(gauge(), 55.5f);
    EXPECT_EQ(label(Layer::kRemainTag), "267");
    const std::vector<float> expected{41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 55.5f};
    ASSERT_EQ(mMenu->ratios.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(mMenu->ratios[i], expected[i] / 100, 1e-5) << "step " << i;
    for (const std::string& r : mManager->reloads)
        EXPECT_EQ(r.rfind("level", 0), std::string::npos) << r;
    EXPECT_FALSE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_EQ(levelUpSounds(), 0u);
}

// The first-clear panel comes after the gauge and tells the menu the stones; only a boolean true in the
// answer is a first clear.
TEST_F(QuestResultFlowTest, OnlyABooleanTrueIsAFirstClearAndItsPanelTellsTheStones) {
    struct Case {
        FirstClear as;
        bool panel;
    };
    const Case cases[] = {{FirstClear::Yes, true},
                          {FirstClear::No, false},
                          {FirstClear::Number, false},
                          {FirstClear::Text, false},
                          {FirstClear::Missing, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.as));
        freshMenu();
        Payout after{14, 3720, 48000, 24, 17, {}, {}, c.as};
        ASSERT_NE(resultOf("level = 14, exp = 3627, stones = 23", after), nullptr);
        at(0.5);  // the gauge is done: 16 steps, 0.13 s
        EXPECT_EQ(mLayer->getFirstClearPanel()->isVisible(), c.panel);
        EXPECT_EQ(mLayer->getZelvakBase()->isVisible(), !c.panel);
        if (!c.panel) {
            EXPECT_FALSE(hasReload("stone 24"));
            continue;
        }
        EXPECT_EQ(mLayer->getFirstClearPanel()->getPosition(), engine::Vec2(360, 640));
        EXPECT_TRUE(hasReload("stone 24"));
        EXPECT_EQ(levelUpSounds(), 1u);
        at(1.5);  // held 1.2 s
        EXPECT_TRUE(mLayer->getFirstClearPanel()->isVisible());
        EXPECT_FALSE(mLayer->getZelvakBase()->isVisible());
        at(2.1);  // faded out; the creatures' panel next
        EXPECT_FALSE(mLayer->getFirstClearPanel()->isVisible());
        EXPECT_TRUE(mLayer->getZelvakBase()->isVisible());
    }
}

// Seven talismans, two of them of a species the player had only seen (30): the first of the two opens
// its details once, the show waits for them and goes on after.
TEST_F(QuestResultFlowTest, SevenTalismansTurnIntoCreaturesAndTheNewSpeciesOpensItsDetailsOnce) {
    engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
    Fenwaro::Scenes::Status::registerStatusStandIns();
    const std::vector<std::pair<int, int>> brought{{101, 2}, {102, 30}, {103, 5}, {104, 30},
                                                   {105, 8}, {106, 26}, {107, 1}};
    ASSERT_NE(resultOf("level = 14, exp = 3627", {14, 3720, 48000, 23, 17, brought, {30}}), nullptr);
    ASSERT_TRUE(mApp.runUntil([&] { return mLayer->getZelvakBase()->isVisible(); }));

    const auto laid = talismans();
    ASSERT_EQ(laid.size(), 7u);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(laid[i]->getPosition(), Layer::talismanPosition(static_cast<int>(i))) << i;
        EXPECT_EQ(laid[i]->getZelvakIcon()->getZelvakId(), brought[i].second) << i;
        EXPECT_EQ(laid[i]->getNewSprite() != nullptr, i == 1) << "only the first copy of 30 is new: " << i;
    }
    EXPECT_EQ(laid[4]->getPosition(), engine::Vec2(594, 212));
    EXPECT_EQ(laid[6]->getPosition(), engine::Vec2(219, 87));
    EXPECT_EQ(turned(), 0);

    // The panel slides in for 0.3 s, then each talisman turns over 0.9 s.
    ASSERT_TRUE(mApp.runUntil([&] { return turned() == 1; }));
    EXPECT_FALSE(statusShown());
    int pushes = 0;
    ASSERT_TRUE(mApp.runUntil(
        [&] {
            if (!statusShown()) return mLayer->isTapAllEnabled();
            ++pushes;
            EXPECT_EQ(statusScene()->getZelvakId(), 30);
            EXPECT_EQ(turned(), 1);
            EXPECT_GT(laid[1]->getZelvakIcon()->getOpacity(), 200) << "the new one has all but turned";
            // Held while the details are up: the next talisman has not begun to turn.
            mApp.advance(3);
            EXPECT_EQ(turned(), 1);
            EXPECT_EQ(laid[2]->getOfudaIcon()->getOpacity(), 255);
            EXPECT_FALSE(mLayer->isTapAllEnabled());
            EXPECT_TRUE(Keltra::TransitionSupport::popScene());
            mApp.advance(0.5);
            // The menu scene opens the guard again as it comes back; the plain host scene does not.
            Keltra::TransitionSupport::getInstance() = true;
            return false;
        },
        30));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(turned(), 7);
    EXPECT_EQ(callsTo("quest/result"), 1u) << "coming back to the page reports nothing again";
}

TEST_F(QuestResultFlowTest, ALostQuestShowsNothingOfItsAnswerAndGoesStraightToTheQuestTop) {
    auto* page = resultOf("level = 5, exp = 333", {7, 743, 9999, 30, 13, {{101, 30}}, {30}, FirstClear::Yes},
                          3, Progress::Lost);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(mManager->changes.empty());
    EXPECT_EQ(mManager->changes.back().contentsId, 17);
    mApp.advance(3);
    EXPECT_EQ(mManager->changes.size(), 1u);
    EXPECT_TRUE(mMenu->ratios.empty());
    EXPECT_FALSE(hasReload("questResult"));
    EXPECT_FALSE(mLayer->getLevelUpPanel()->isVisible());
    EXPECT_FALSE(mLayer->getFirstClearPanel()->isVisible());
    EXPECT_FALSE(mLayer->getZelvakBase()->isVisible());
    EXPECT_TRUE(talismans().empty());
}

// Only the fifteenth win asks, and only a player who has not reviewed yet; "レビュー" opens the store
// and leaves for the quest top 1.3 s later.
TEST_F(QuestResultFlowTest, TheFifteenthWinAsksForAReviewOnce) {
    std::vector<std::string> opened;
    engine::HostBridge::getInstance().registerHandler(
        engine::host::kOpenURL, [&opened](const engine::HostArgs& a) -> engine::HostResult {
            opened.push_back(a.at(0));
            return {};
        });
    struct Case {
        int winsBefore;
        bool reviewed;
        bool asked;
    };
    const Case cases[] = {{14, false, true}, {13, false, false}, {15, false, false}, {14, true, false}};
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winsBefore);
        freshMenu();
        opened.clear();
        prefs->saveBattleWinCount(c.winsBefore);
        prefs->saveIsAlreadyReviewed(c.reviewed);
        ASSERT_NE(resultOf("level = 14, exp = 3627", {14, 3720, 48000, 23, 17, {}, {}}), nullptr);
        ASSERT_TRUE(mApp.runUntil([&] { return mLayer->isTapAllEnabled(); }));
        mApp.tap({360, 200});
        mApp.advance(0.3);
        EXPECT_EQ(prefs->getBattleWinCount(), c.winsBefore + 1);
        auto* review = findDialog<Keltra::YesNoDialog>();
        EXPECT_EQ(review != nullptr, c.asked);
        if (!c.asked) {
            ASSERT_EQ(mManager->changes.size(), 1u);
            EXPECT_EQ(mManager->changes.back().contentsId, 17);
            EXPECT_TRUE(opened.empty());
            continue;
        }
        EXPECT_EQ(review->getMessageLabel()->getString(),
                  "面白かったら\nレビューしてくれると\nうれしいコン！\n");
        EXPECT_TRUE(mManager->changes.empty());
        const auto tapped = mApp.frame();
        tapNode(review->getYesButton());
        ASSERT_TRUE(mApp.runUntil([&] { return !opened.empty(); }));
        EXPECT_TRUE(prefs->getIsAlreadyReviewed());
        const auto answered = mApp.frame();
        ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
        EXPECT_GE(static_cast<double>(mApp.frame() - answered) * engine::testing::TestApp::kFrame, 1.3 - 1e-6)
            << "the store page first";
        EXPECT_LT(static_cast<double>(mApp.frame() - tapped) * engine::testing::TestApp::kFrame, 2.0);
        EXPECT_EQ(mManager->changes.size(), 1u);
        EXPECT_EQ(mManager->changes.back().contentsId, 17);
        EXPECT_EQ(opened.size(), 1u);
    }
}

// For a person to look at: the first level-up panel with both gains, the first-clear panel, and seven
// talismans part turned (the new species' details refused, so the show runs on).
TEST_F(QuestResultFlowTest, Screenshots) {
    mMenu->allowSceneTransition = false;
    const std::vector<std::pair<int, int>> brought{{101, 2}, {102, 30}, {103, 5}, {104, 30},
                                                   {105, 8}, {106, 26}, {107, 1}};
    ASSERT_NE(resultOf("level = 5, exp = 333, money = 1000",
                       {7, 743, 1350, 24, 13, brought, {30}, FirstClear::Yes}),
              nullptr);
    at(0.9);
    screenshot("quest_result_levelup_gains");
    ASSERT_TRUE(mApp.runUntil([&] { return mLayer->getFirstClearPanel()->isVisible(); }));
    mApp.advance(0.5);
    screenshot("quest_result_first_clear");
    ASSERT_TRUE(mApp.runUntil([&] { return turned() == 4; }, 30));
    mApp.advance(0.4);
    screenshot("quest_result_seven_talismans");
}

}  // namespace
