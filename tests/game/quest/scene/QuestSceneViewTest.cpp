// The battle scene as World's view: the lengths its operations report, the callbacks that must run
// whatever is missing, the combo sounds and the counters.
#include <functional>
#include <map>

#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "game/scenes/quest/scene/BattleCounterLabel.h"
#include "game/scenes/quest/scene/ScrollTitleLabel.h"
#include "tests/game/quest/scene/QuestSceneTestSupport.h"

namespace questscene_test {
namespace {

namespace SE = Fenwaro::ResourcesPath::SE;
using Fenwaro::Scenes::Quest::BattleView;
using Fenwaro::Scenes::Quest::HelpDialogLayer;

// The first wave's enemies are 0 to 2, so 9 is out of range. It also stands for an ally slot that
// does not exist.
constexpr int kMissing = 9;  // no enemy, no slot

// Calls the scene's operations directly, in place of World, on a battle that has already reached
// the player's first move.
class QuestSceneViewTest : public QuestSceneTest {
protected:
    // A fatal failure in the base SetUp returns from that function alone, hence the check before
    // opening the scene. Waiting for the player's move lets the opening sequence finish, so its
    // animations do not mix with those under test.
    void SetUp() override {
        QuestSceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(untilPlayerMove());
    }
    // Narrows the scene to the interface World uses, so the tests below go through the same calls.
    BattleView& view() { return *mScene; }
};

// World schedules its next step by these returned seconds, so a changed animation length has to
// show up here. A missing slot or target mostly reports 0, meaning nothing to wait for, but the
// skill turn keeps its 0.3 even without a slot.
TEST_F(QuestSceneViewTest, OperationsReportTheLengthsWorldWaitsFor) {
    const auto noop = [] {};
    // The order of the rows matters. The second blink expects 0 because the first, 0.15 seconds
    // long, is still running when it is called.
    const struct Case {
        const char* name;
        std::function<float(BattleView&)> call;
        float seconds;
    } cases[] = {
        {"skill turn", [](BattleView& v) { return v.setAllySkillTurn(0, 3); }, 0.3f},
        {"skill turn, no slot", [](BattleView& v) { return v.setAllySkillTurn(kMissing, 3); }, 0.3f},
        {"skill turn reset", [](BattleView& v) { return v.resetAllySkillTurn(0); }, 0.3f},
        {"blink", [](BattleView& v) { return v.runAllyBlinkAnimation(0); }, 0.15f},
        {"blink again while blinking", [](BattleView& v) { return v.runAllyBlinkAnimation(0); }, 0},
        {"blink, no slot", [](BattleView& v) { return v.runAllyBlinkAnimation(kMissing); }, 0},
        {"fire at one", [&](BattleView& v) { return v.runAllyAttackAnimation(0, 0, 0, noop, 0); }, 1.2f},
        {"water at one", [&](BattleView& v) { return v.runAllyAttackAnimation(0, 0, 1, noop, 0); }, 1.4f},
        {"fire at all, delayed",
         [&](BattleView& v) { return v.runAllyAttackAnimation(0, -1, 0, noop, 0.5f); }, 2.0f},
        {"water at all", [&](BattleView& v) { return v.runAllyAttackAnimation(0, -1, 1, noop, 0); }, 2.2f},
        {"earth at all", [&](BattleView& v) { return v.runAllyAttackAnimation(0, -1, 2, noop, 0); }, 1.7f},
        {"light at all", [&](BattleView& v) { return v.runAllyAttackAnimation(0, -1, 3, noop, 0); }, 1.7f},
        {"attack, no slot", [&](BattleView& v) { return v.runAllyAttackAnimation(kMissing, 0, 0, noop, 0); },
         0},
        {"attack, no target",
         [&](BattleView& v) { return v.runAllyAttackAnimation(0, kMissing, 0, noop, 0); }, 0},
        {"enemy damage", [](BattleView& v) { return v.runEnemyDamageAnimation(0, 10, 50); }, 0.25f},
        {"enemy damage, none", [](BattleView& v) { return v.runEnemyDamageAnimation(kMissing, 10, 50); }, 0},
        {"enemy countdown", [](BattleView& v) { return v.setEnemyAttackInterval(0, 2, 0); }, 0.3f},
        {"enemy attack", [](BattleView& v) { return v.runEnemyAttackAnimation(0, 10); }, 0.45f},
        {"enemy attack, none", [](BattleView& v) { return v.runEnemyAttackAnimation(kMissing, 10); }, 0},
        {"HP", [](BattleView& v) { return v.setPlayerHPWithAnimation(1); }, 0.5f},
        {"recovery value", [](BattleView& v) { return v.setRecoveryValueWithAnimation(30); }, 0.3f},
        {"recovery hide", [](BattleView& v) { return v.hideRecoveryValueWithAnimation(); }, 0.5f},
        {"recovery effect", [](BattleView& v) { return v.runRecoveryEffect(); }, 0.5f},
        {"poison",
         [](BattleView& v) {
             return v.runPoisonAttackSkillEffect({0, 1});
         },
         1.5f},
        {"poison, none", [](BattleView& v) { return v.runPoisonAttackSkillEffect({kMissing}); }, 0},
        {"guard break", [](BattleView& v) { return v.runEnemyGuardBreakSkillEffect({0}); }, 0.75f},
        {"slowdown",
         [](BattleView& v) {
             return v.runSlowdownSkillEffect({{3, 0}});
         },
         0.775f},
        {"coins", [&](BattleView& v) { return v.runAcquireDropMoneyAnimation(0, noop); }, 2.0f},
        {"talisman", [&](BattleView& v) { return v.runAcquireDropOfudaAnimation(0, 3, noop); }, 2.0f},
        {"kill", [&](BattleView& v) { return v.killEnemy(1, noop); }, 1.0f},
        {"kill, none", [&](BattleView& v) { return v.killEnemy(kMissing, noop); }, 0},
        {"heart, no bead", [&](BattleView& v) { return v.runDropRecoveryAnimation(nullptr, noop); }, 0},
    };
    // No frame is stepped between the calls, so animations started by earlier rows are still in
    // progress for later ones. A new row has to allow for what those before it started.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.call(view()), c.seconds) << c.name;
}

// Damage and rewards hang on these callbacks: each runs once, when its animation says, also when the
// widget it would animate is missing.
TEST_F(QuestSceneViewTest, EveryCallbackRunsOnceAtItsTimeWithOrWithoutItsWidget) {
    // Times are kept in a list per name, so a callback that runs twice shows as two entries and
    // one that never runs as an empty list.
    std::map<std::string, std::vector<double>> calls;
    // Game time, counted in frames at 60 a second, so a slow machine does not shift the results.
    const double start = now();
    // Makes a callback that notes its own time. It copies the name but refers to calls and start,
    // so it must have run before the test returns.
    const auto at = [&](const std::string& name) {
        return [&calls, &start, this, name] { calls[name].push_back(now() - start); };
    };
    // Seconds here are when the callback fires, which need not be the length the operation
    // reports: the same fire attack at one enemy lasts 1.2 seconds but hits at 0.9. A missing
    // widget may mean an immediate call, as for the hit and the kill, or the usual delay, as for
    // the coins at 1.95.
    const struct Case {
        const char* name;
        std::function<void(BattleView&, BattleView::Callback)> call;
        double seconds;
    } cases[] = {
        {"hit", [](BattleView& v, auto cb) { v.runAllyAttackAnimation(0, 0, 0, cb, 0); }, 0.9},
        {"hit of a missing slot",
         [](BattleView& v, auto cb) { v.runAllyAttackAnimation(kMissing, 0, 0, cb, 0); }, 0},
        {"hit on a missing enemy",
         [](BattleView& v, auto cb) { v.runAllyAttackAnimation(0, kMissing, 2, cb, 0); }, 0},
        {"kill", [](BattleView& v, auto cb) { v.killEnemy(0, cb); }, 1.1},
        {"kill of a missing enemy", [](BattleView& v, auto cb) { v.killEnemy(kMissing, cb); }, 0},
        {"enemies shown", [](BattleView& v, auto cb) { v.showEnemies(cb); }, 0.75},
        {"orb to a missing slot",
         [](BattleView& v, auto cb) { v.runDropPower(0.25f, nullptr, kMissing, 0, cb); }, 0.25},
        {"heart of no bead", [](BattleView& v, auto cb) { v.runDropRecoveryAnimation(nullptr, cb); }, 0},
        {"coins", [](BattleView& v, auto cb) { v.runAcquireDropMoneyAnimation(1, cb); }, 1.95},
        {"coins of a missing enemy",
         [](BattleView& v, auto cb) { v.runAcquireDropMoneyAnimation(kMissing, cb); }, 1.95},
        {"talisman", [](BattleView& v, auto cb) { v.runAcquireDropOfudaAnimation(2, 4, cb); }, 3.2},
    };
    // All are started in the same frame, so the one start time serves for each of them.
    for (const Case& c : cases)
        c.call(view(), at(c.name));
    // Four seconds outlast the longest entry, the talisman at 3.2, and leave room for a second,
    // unwanted call to show.
    mApp.advance(4);
    for (const Case& c : cases) {
        // Fatal, because the next line reads the first entry and an empty list has none.
        ASSERT_EQ(calls[c.name].size(), 1u) << c.name;
        // The tolerance of 0.05 seconds is three frames, enough for delays that end between two
        // frames.
        EXPECT_NEAR(calls[c.name][0], c.seconds, 0.05) << c.name;
    }
}

// Compares the audio log before and after each update, so a combo that plays two sounds fails as
// surely as a silent one.
TEST_F(QuestSceneViewTest, CombosPlayTheirSoundsInOrderAndAboveTenTheTenth) {
    for (int combo = 0; combo <= 12; ++combo) {
        const std::size_t before = mApp.audio().callsNamed("playEffect").size();
        view().updateCombo(combo);
        const auto played = mApp.audio().callsNamed("playEffect");
        // Zero is the combo being reset and must add nothing to the log. It also has no sound to
        // look up, as its index would be -1.
        if (combo == 0) {
            EXPECT_EQ(played.size(), before);
            continue;
        }
        ASSERT_EQ(played.size(), before + 1) << combo;
        // The sounds are indexed from 0: combo 1 takes entry 0, combo 10 entry 9, and 11 and 12
        // are held at entry 9.
        EXPECT_NE(played.back().find(SE::Puzzle_Combo[std::min(combo, 10) - 1]), std::string::npos) << combo;
    }
}

TEST_F(QuestSceneViewTest, NamesFromTheServerAreShownAsTheyAreNeverAsFormats) {
    // Used as a printf format, these would read arguments that were never passed, and %n would
    // write through one. The %% in the stage name would shrink to a single percent sign, so even a
    // harmless pass through a formatter shows.
    const std::string dungeon = "%s%n%d の洞窟";
    const std::string stage = "%x%%";
    view().setDungeonStageName(dungeon, stage);
    EXPECT_EQ(mScene->getDungeonNameLabel()->getString(), dungeon);
    EXPECT_EQ(mScene->getStageNameLabel()->getString(), stage);
    // The help menu shows the same two names in labels of its own, so one call has to fill both
    // places. The casts are unchecked and rely on these tags belonging to labels.
    auto* column = mScene->getHelpDialogLayer()->getColumn();
    EXPECT_EQ(static_cast<engine::Label*>(column->getChildByTag(HelpDialogLayer::DungeonName))->getString(),
              dungeon);
    EXPECT_EQ(static_cast<engine::Label*>(column->getChildByTag(HelpDialogLayer::StageName))->getString(),
              stage);
}

TEST_F(QuestSceneViewTest, TheInfoBarCountsToItsValuesInItsFormats) {
    // The total is set before the current map, and both end up in one text: map 3 of 12 reads
    // 03/12, each padded to two digits.
    view().setBattleMapCount(12);
    view().setCurrentBattleMap(3, 0);
    view().setCoinCount(1234, 0.3f);
    view().setOfudaCount(7, 0.3f);
    // Slightly longer than the 0.3 seconds given to both counters, so they have reached their
    // targets when read.
    mApp.advance(0.35);
    EXPECT_EQ(mScene->getBattleCounter()->getText(), "03/12");
    // The format is checked apart from the value. Together they would show 1234 coins as 01234 and
    // 7 talismans as 07.
    EXPECT_EQ(mScene->getCoinCounter()->getFormat(), "%05d");
    EXPECT_FLOAT_EQ(mScene->getCoinCounter()->getValue(), 1234);
    EXPECT_EQ(mScene->getOfudaCounter()->getFormat(), "%02d");
    EXPECT_FLOAT_EQ(mScene->getOfudaCounter()->getValue(), 7);
}

}  // namespace
}  // namespace questscene_test
