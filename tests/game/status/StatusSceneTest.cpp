/*
 * Builds status screens from fixture data and checks the texts, frames, positions and scene-stack
 * changes that result. StatusSceneTest writes master tables and pictures to disk, loads them into
 * the shared data managers, then adds an owned creature and a friend through DataWriter. The files
 * must exist before the managers load, and the data must be loaded before createScene turns an id
 * and a scene type into a screen. The tests then read that screen's nodes by slash-separated
 * paths. StatusFlowTest first puts a running scene underneath, so pushes, fades and backs act on a
 * real director stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/constants/ZelvakConstants.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/support/TempDir.h"

using engine::testing::TestApp;
using Fenwaro::Scenes::Status::StatusScene;
namespace fs = std::filesystem;
namespace Status = Fenwaro::Scenes::Status;

namespace {

// Species 1 has everything; 2 has no skill, the extra element and no race; 3 floats in the middle slot;
// 4 is 3 standing on the floor.
constexpr const char* kZelvaks = R"({"list": [
 {"id": 1, "name": "きゅー%s", "rarity": 3, "max_lv": 20, "cost": 7, "element1": 0, "element2": 6, "type1": 1,
  "type2": 4, "size": 140, "floating_type": 0, "lvup_pace_type": 1, "exp_type": 1, "hp_min": 180,
  "attack_min": 60, "recovery_min": 20, "hp_max": 900, "attack_max": 300, "recovery_max": 80, "skill_id": 1,
  "skill_turn": 8, "skill_turn_min": 4, "skill_name": "ファイアボール", "boss_skill_id": 1,
  "boss_skill_name": "再生の力"},
 {"id": 2, "name": "いし", "rarity": 1, "max_lv": 10, "cost": 2, "element1": 5, "element2": 6, "type1": 4,
  "type2": 4, "size": 140, "floating_type": 0, "exp_type": 1, "hp_min": 10, "attack_min": 1,
  "recovery_min": 1, "hp_max": 50, "attack_max": 5, "recovery_max": 5, "skill_id": -1, "skill_turn": 0,
  "skill_turn_min": 0, "skill_name": "", "boss_skill_id": -1, "boss_skill_name": ""},
 {"id": 3, "name": "ふわり", "rarity": 10, "max_lv": 99, "cost": 40, "element1": 6, "element2": 6,
  "type1": 2, "type2": 4, "size": 230, "floating_type": 1, "exp_type": 1, "hp_min": 500, "attack_min": 200,
  "recovery_min": 100, "hp_max": 3000, "attack_max": 1500, "recovery_max": 600, "skill_id": 1,
  "skill_turn": 10, "skill_turn_min": 5, "skill_name": "ふわふわ", "boss_skill_id": 1, "boss_skill_name": "浮遊"},
 {"id": 4, "name": "どっしり", "rarity": 10, "max_lv": 99, "cost": 40, "element1": 6, "element2": 6,
  "type1": 2, "type2": 4, "size": 230, "floating_type": 0, "exp_type": 1, "hp_min": 500, "attack_min": 200,
  "recovery_min": 100, "hp_max": 3000, "attack_max": 1500, "recovery_max": 600, "skill_id": 1,
  "skill_turn": 10, "skill_turn_min": 5, "skill_name": "どすん", "boss_skill_id": 1, "boss_skill_name": "不動"}
]})";
// Species 1, 3 and 4 share this row through skill_id, while species 2 has -1. The description is
// expected on the screen word for word, so a change here also changes what
// EachSceneTypeShowsItsFigures must expect.
constexpr const char* kSkills =
    R"({"list": [{"id": 1, "skill_type": 1, "description": "敵1体に火属性で600のダメージ", "target_element": 0,
  "damage": 600}]})";
// Found through boss_skill_id, a numbering separate from skill_id: id 1 here and id 1 in kSkills
// are different rows, told apart in the tests by their descriptions.
constexpr const char* kBossSkills =
    R"({"list": [{"id": 1, "skill_type": 1, "description": "火属性の攻撃力が1.5倍になる", "target_element": 0,
  "target_race": 4, "magnification": 1.5}]})";

// Neither of these two ids is a species id in kZelvaks, so a lookup that confused the kinds of id
// would find nothing instead of passing by luck. Both lead to species 1.
constexpr int kOwnedId = 5001;
constexpr int kFriendId = 777;

// A headless app with the layout of the source tree, the fixture species' data, icon atlases and
// pictures in the writable directory as a download leaves them, one owned creature and one friend.
struct StatusSceneTest : ::testing::Test {
    TestApp app;
    fwtest::TempDir data{"fw-status-data"};

    void SetUp() override {
        // FENWARO_SOURCE_DIR must expand to a string literal, since it is joined to the path by
        // literal concatenation.
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        const fs::path master = fs::path(data.path()) / "master";
        fs::create_directories(master);
        const fs::path source = fs::path(FENWARO_SOURCE_DIR) / "devserver/data/master";
        // Each stream is a temporary that dies at the end of its statement, so the file is flushed
        // and closed before the managers load further down.
        std::ofstream(master / "zelvak_list.json") << kZelvaks;
        std::ofstream(master / "skill_list.json") << kSkills;
        std::ofstream(master / "boss_skill_list.json") << kBossSkills;
        // The level tables are copied from the development server's data rather than written here,
        // so a test that depends on them asks LevelDataManager for the expected figure.
        fs::copy_file(source / "zelvak_level_list.json", master / "zelvak_level_list.json");
        fs::copy_file(source / "player_level_list.json", master / "player_level_list.json");
        namespace Paths = Fenwaro::DLResourcesPath;
        const auto& store = *Keltra::FileUtils::getInstance();
        // The root folder depends on the file's type. A failed write ends SetUp at once, and gtest
        // then skips the test body, so no test runs on half the pictures.
        for (const auto& file : devserver::makeFixtureFiles(data.path())) {
            const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        Fenwaro::Scenes::registerZelvakIconStandIns();
        Status::registerStatusStandIns();

        using engine::ValueMap;
        using engine::ValueVector;
        // Level 5 lies below species 1's maximum of 20 and skill level 2 below the highest one, 5,
        // so both appear as numbers and experience is still needed.
        const ValueMap owned{
            {"user_zelvak_id", kOwnedId}, {"zelvak_id", 1}, {"level", 5}, {"exp", 0}, {"skill_lv", 2}};
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
            ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_zelvaks", ValueVector{owned}}}}}}});
        // This creature is at both limits: level 20 equals max_lv, and skill level 5 takes the
        // turns from 8 down to the minimum of 4. The scene is asked for by the friend's id, not by
        // 9001.
        const ValueMap leader{
            {"user_zelvak_id", 9001}, {"zelvak_id", 1}, {"level", 20}, {"exp", 0}, {"skill_lv", 5}};
        // The name consists of printf conversions, so using it as a format would read and write
        // through arguments that were not passed.
        const ValueMap friendUser{
            {"id", kFriendId}, {"lv", 30}, {"name", "%n%s"}, {"is_friend", true}, {"zelvak", leader}};
        Fenwaro::Data::Server::DataWriter::updateUserFriendData(
            ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_friends", ValueVector{friendUser}}}}}}});
    }

    // Accepts null so that a failed createScene reaches the caller's ASSERT_NE as a null layer.
    // Direct children alone are searched.
    static StatusScene* layerOf(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* status = dynamic_cast<StatusScene*>(child)) return status;
        return nullptr;
    }
    // A missing node and a node of another class both give the placeholder text, so a wrong path
    // shows up as a readable mismatch instead of a crash.
    static std::string text(const StatusScene* status, const std::string& path) {
        auto* label = dynamic_cast<engine::Label*>(status->nodeAt(path));
        return label ? label->getString() : "<no label at " + path + ">";
    }
    // Empty stands for no node, no sprite or no frame alike; the tests compare with a real frame
    // name, so each of these fails.
    static std::string frameOf(const StatusScene* status, const std::string& path) {
        auto* sprite = dynamic_cast<engine::Sprite*>(status->nodeAt(path));
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
};

// The scene under the status screen: a plain screen the tests push over.
class BelowScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<BelowScene> {
public:
    virtual bool initSceneWithArgs() { return true; }
};

TEST(ElementStringTest, NamesTheFiveElementsWritesExtraAsItsNumberAndNothingElse) {
    // Codes 0 to 4 have names, 5 comes back as the digit, and 6, 7 and -1 probe both sides of the
    // range and give an empty string.
    const std::pair<int, const char*> cases[] = {{0, "火"}, {1, "水"}, {2, "地"}, {3, "光"}, {4, "闇"},
                                                 {5, "5"},  {6, ""},   {7, ""},   {-1, ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(Fenwaro::Constants::Zelvak::getElementString(code), name) << "element " << code;
}

TEST_F(StatusSceneTest, EachSceneTypeShowsItsFigures) {
    // The value field is createScene's third argument. It sets the skill level for MasterLevelOne;
    // the MasterMax and FriendLeader rows pass 1 and still expect the maximum.
    struct Case {
        int id, type, value;
        const char *level, *hp, *attack, *recovery, *skillLevel, *turns;
    };
    // Each skill level above the first saves one turn: species 1 starts at 8, so level 2 gives 8 -
    // 1 = 7 and level 5 gives 8 - 4 = 4, which is skill_turn_min and therefore reads as 最大.
    const Case cases[] = {
        {1, Status::MasterMax, 1, "レベル 最大 （最大レベル 20 ）次のレベルまで -", "900", "300", "80",
         "最大", "4"},
        {1, Status::MasterLevelOne, 2, "レベル 1 （最大レベル 20 ）次のレベルまで -", "180", "60", "20", "2",
         "7"},
        // One level past what the turns allow is the maximum, at the minimum turns.
        {1, Status::MasterLevelOne, 5, "レベル 1 （最大レベル 20 ）次のレベルまで -", "180", "60", "20",
         "最大", "4"},
        {kFriendId, Status::FriendLeader, 1, "レベル 最大 （最大レベル 20 ）次のレベルまで -", "900", "300",
         "80", "最大", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " type " + std::to_string(c.type));
        StatusScene* status = layerOf(StatusScene::createScene(c.id, c.type, c.value));
        ASSERT_NE(status, nullptr);
        // The master types take a species id and FriendLeader a friend's id, so for 777 this
        // proves that the id was resolved to the leader's species.
        EXPECT_EQ(status->getZelvakId(), 1);
        EXPECT_EQ(text(status, "1/8/2"), c.level);
        EXPECT_EQ(text(status, "1/4/1"), c.hp);
        EXPECT_EQ(text(status, "1/4/2"), c.attack);
        EXPECT_EQ(text(status, "1/4/3"), c.recovery);
        EXPECT_EQ(text(status, "1/5/1/2"), c.skillLevel);
        EXPECT_EQ(text(status, "1/5/1/3"), c.turns);
        // The name is shown as it stands, never as a format.
        EXPECT_EQ(text(status, "1/1/1"), "きゅー%s");
        EXPECT_EQ(text(status, "1/1/2"), "ゼルバク No.0001");
        EXPECT_EQ(text(status, "1/2/1"), "7");
        EXPECT_EQ(text(status, "1/7/2"), "火属性");
        EXPECT_EQ(frameOf(status, "1/7/1"), "icon_small_003.png");
        EXPECT_EQ(text(status, "1/7/4"), "どうぶつタイプ");
        EXPECT_EQ(frameOf(status, "1/7/3"), "icon_small_010.png");
        EXPECT_EQ(text(status, "1/5/1/1"), "ファイアボール");
        EXPECT_EQ(text(status, "1/5/1/4"), "敵1体に火属性で600のダメージ");
        EXPECT_EQ(text(status, "1/5/2/1"), "再生の力");
        EXPECT_EQ(text(status, "1/5/2/4"), "火属性の攻撃力が1.5倍になる");
        // Rarity 3 lights stars 1 to 3 and hides 4 to 10. The hidden stars must still exist as
        // nodes, because the result of nodeAt is used directly.
        for (int star = 1; star <= 10; ++star)
            EXPECT_EQ(status->nodeAt("1/1/3/" + std::to_string(star))->isVisible(), star <= 3) << star;
    }
}

TEST_F(StatusSceneTest, AnOwnedCreatureShowsItsLevelTheExperienceStillNeededAndItsSkillLevel) {
    StatusScene* status = layerOf(StatusScene::createScene(kOwnedId, Status::UserZelvak));
    ASSERT_NE(status, nullptr);
    const auto* owned = Fenwaro::Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(kOwnedId);
    // The arguments 5 and 0 repeat the level and exp of the record made in SetUp and must change
    // with it.
    const int need =
        Fenwaro::Data::Local::LevelDataManager::getInstance()->getRequiredEXPToNextLevel(owned, 5, 0, false);
    // Without this, a level table that yields zero could let the text comparison pass without
    // showing any experience still needed.
    ASSERT_GT(need, 0);
    EXPECT_EQ(text(status, "1/8/2"), "レベル 5 （最大レベル 20 ）次のレベルまで " + std::to_string(need));
    EXPECT_EQ(text(status, "1/4/1"), std::to_string(owned->getCurHp()));
    // No third argument is given here, so skill level 2 comes from the owned record, and the turns
    // are again 8 - 1 = 7.
    EXPECT_EQ(text(status, "1/5/1/2"), "2");
    EXPECT_EQ(text(status, "1/5/1/3"), "7");
}

TEST_F(StatusSceneTest, NoSkillExtraElementAndNoRace) {
    StatusScene* status = layerOf(StatusScene::createScene(2, Status::MasterMax));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(text(status, "1/5/1/1"), "なし");
    EXPECT_EQ(text(status, "1/5/2/1"), "なし");
    EXPECT_EQ(text(status, "1/5/1/4"), "");
    // With skill_id -1 the skill level and turns have nothing to show, so their nodes are hidden
    // rather than left with an empty or zero text.
    for (const char* hidden : {"1/5/1/2", "1/5/1/3", "1/5/1/5/2", "1/5/1/5/3"})
        EXPECT_FALSE(status->nodeAt(hidden)->isVisible()) << hidden;
    // Element 5 has no name, so its digit stands before 属性. Type 4 adds no word before タイプ, and
    // both icons fall back to a transparent frame.
    EXPECT_EQ(text(status, "1/7/2"), "5属性");
    EXPECT_EQ(frameOf(status, "1/7/1"), "transparent1x1.png");
    EXPECT_EQ(text(status, "1/7/4"), "タイプ");
    EXPECT_EQ(frameOf(status, "1/7/3"), "transparent1x1.png");

    // Species 3 has element1 6, whose name is empty, which leaves the bare suffix 属性; its type1 2
    // does have a name and an icon.
    status = layerOf(StatusScene::createScene(3, Status::MasterMax));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(text(status, "1/7/2"), "属性");
    EXPECT_EQ(text(status, "1/7/4"), "もののけタイプ");
    EXPECT_EQ(frameOf(status, "1/7/3"), "icon_small_009.png");
}

TEST_F(StatusSceneTest, AFloatingCreatureOfTheMiddleSlotStands70PointsHigher) {
    // Species 3 and 4 share size, rarity and stats, so floating_type is what accounts for the
    // difference in height.
    StatusScene* floating = layerOf(StatusScene::createScene(3, Status::MasterMax));
    StatusScene* standing = layerOf(StatusScene::createScene(4, Status::MasterMax));
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(standing, nullptr);
    EXPECT_FLOAT_EQ(floating->getZelvakSprite()->getPositionY() - standing->getZelvakSprite()->getPositionY(),
                    70);
    const engine::Node* holder = standing->nodeAt("1/6");
    EXPECT_FLOAT_EQ(standing->getZelvakSprite()->getPositionX(), holder->getContentSize().width / 2);
    // The picture has to fit the holder's height; the 0.01 allows for float rounding after
    // scaling.
    EXPECT_LE(standing->getZelvakSprite()->getBoundingBox().size.height,
              holder->getContentSize().height + 0.01f);
    EXPECT_EQ(standing->getZelvakIcon()->getParent(), standing->nodeAt("1/3"));
}

TEST_F(StatusSceneTest, UnresolvableIdsAndAMissingAtlasGiveNoScene) {
    // fs::remove returns true only if something was deleted, so this also proves that the fixture
    // had put species 1's atlas image at this path.
    ASSERT_TRUE(fs::remove(engine::Files::getInstance().getWritablePath() +
                           Fenwaro::DLResourcesPath::getZelvakIconTextureAtlasImagePath(1)));
    // Species 1 is known but has just lost its atlas. 99 and -1 are not in the species list, and
    // 4242 is neither an owned creature nor a friend.
    const std::pair<int, int> cases[] = {{1, Status::MasterMax},       {99, Status::MasterMax},
                                         {-1, Status::MasterLevelOne}, {4242, Status::UserZelvak},
                                         {4242, Status::FriendLeader}, {1, 7}};
    for (const auto& [id, type] : cases)
        EXPECT_EQ(StatusScene::createScene(id, type), nullptr) << "id " << id << " type " << type;
    // The owned creature exists but is of species 1, so the push fails on the same atlas and must
    // leave the stack untouched. This fixture runs no scene, hence a size of 0.
    EXPECT_FALSE(StatusScene::pushStatusScene(kOwnedId, Status::UserZelvak));
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 0u);
}

// The base SetUp goes first because the pushed screens need its data. BelowScene then makes the
// stack one deep, so a single back from a status screen returns to it instead of ending the app.
struct StatusFlowTest : StatusSceneTest {
    void SetUp() override {
        StatusSceneTest::SetUp();
        engine::Director::getInstance()->runWithScene(BelowScene::createScene());
        app.step();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
};

TEST_F(StatusFlowTest, BackTwiceQuicklyPopsOneScene) {
    ASSERT_TRUE(StatusScene::pushStatusScene(1, Status::MasterMax));
    EXPECT_FALSE(StatusScene::pushStatusScene(1, Status::MasterMax)) << "the guard holds a second push";
    // The extra 0.1 second carries the clock past the end of the fade, after which the running
    // scene is the status scene itself.
    app.advance(StatusScene::kPushFadeSeconds + 0.1);
    StatusScene* status = layerOf(director()->getRunningScene());
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(director()->getSceneStackSize(), 2u);

    // Two calls in a row without a frame between them imitate a double press. If both popped,
    // BelowScene would go too and the director would end.
    status->backScene();
    status->backScene();
    EXPECT_TRUE(status->isBackedOut());
    app.step(5);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_NE(dynamic_cast<BelowScene*>(director()->getRunningScene()->getChildren()[0]), nullptr);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_TRUE(Keltra::TransitionSupport::getInstance());
}

TEST_F(StatusFlowTest, ABackDuringThePushFadeIsRefusedAndALaterOneStillCloses) {
    ASSERT_TRUE(StatusScene::pushStatusScene(1, Status::MasterMax));
    app.advance(StatusScene::kPushFadeSeconds / 2);
    ASSERT_TRUE(director()->isInTransition());
    // Halfway through the fade the incoming scene is taken from app.scene(), where the other tests
    // ask the director for the running scene.
    StatusScene* status = layerOf(app.scene());
    ASSERT_NE(status, nullptr);
    app.back();
    status->backScene();
    // A refused back must not mark the screen as backed out, or the later back would be ignored
    // and the screen could not be closed.
    EXPECT_FALSE(status->isBackedOut());
    EXPECT_EQ(status->getParent(), app.scene()) << "still the incoming scene";
    // Half the fade is already over, so a whole further period is enough to finish it.
    app.advance(StatusScene::kPushFadeSeconds);
    ASSERT_EQ(director()->getSceneStackSize(), 2u);
    app.back();
    app.step(2);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(StatusFlowTest, TheBackButtonClosesAndWithNothingBelowTheAppEnds) {
    ASSERT_TRUE(StatusScene::pushStatusScene(1, Status::MasterMax));
    app.advance(StatusScene::kPushFadeSeconds + 0.1);
    StatusScene* status = layerOf(director()->getRunningScene());
    ASSERT_NE(status, nullptr);
    app.tap(TestApp::centerOf(status->nodeAt("1/9")));
    app.step(2);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);

    // Alone, a back leaves the application.
    director()->replaceScene(StatusScene::createScene(1, Status::MasterMax));
    // The replacement swaps the single scene left on the stack, so the depth stays 1 and the next
    // back takes away the last scene.
    app.step(2);
    app.back();
    app.step(2);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(StatusFlowTest, Screenshots) {
    const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = env ? env : ::testing::TempDir();
    const std::pair<int, int> shots[] = {{1, Status::MasterMax},
                                         {1, Status::MasterLevelOne},
                                         {kOwnedId, Status::UserZelvak},
                                         {kFriendId, Status::FriendLeader}};
    for (const auto& [id, type] : shots) {
        // The 2 is the skill level for the MasterLevelOne shot. The type goes into the file name,
        // so the four shots do not overwrite one another.
        ASSERT_TRUE(StatusScene::pushStatusScene(id, type, 2));
        app.advance(StatusScene::kPushFadeSeconds + 0.1);
        ASSERT_TRUE(app.screenshot(folder + "/status_type" + std::to_string(type) + ".png"));
        layerOf(director()->getRunningScene())->backScene();
        // The pop has to finish before the next round pushes again.
        app.step(2);
    }
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
