/*
 * Validates the development server's JSON through the real load path: master files are read from
 * the source tree, encrypted into a temporary directory and loaded by their managers, and the
 * tests then walk the records. Special dungeons take another path, parsed and converted to engine
 * values before the update call. The checks concern the data itself: references resolve, sets of
 * values are exact, and ranges and order hold. A failure can therefore come from an edit to a JSON
 * file as well as from a change in the loaders.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using namespace Fenwaro::Data;
namespace Zelvak = Fenwaro::Constants::Zelvak;
namespace Dungeon = Fenwaro::Constants::Dungeon;

// The root comes from the environment, with the working directory as fallback. A file that cannot
// be opened is recorded as a failure and gives an empty string, so the caller carries on. Binary
// mode keeps the bytes as stored.
std::string readSource(const std::string& relative) {
    const char* root = std::getenv("FENWARO_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// JSON as the MessagePack decoder would hand it over.
engine::Value toValue(const rapidjson::Value& j) {
    if (j.IsObject()) {
        engine::ValueMap m;
        // A key that occurs twice keeps its last value, since the assignment overwrites.
        for (const auto& member : j.GetObject())
            m[member.name.GetString()] = toValue(member.value);
        return engine::Value(std::move(m));
    }
    if (j.IsArray()) {
        engine::ValueVector v;
        for (const auto& e : j.GetArray())
            v.push_back(toValue(e));
        return engine::Value(std::move(v));
    }
    // Passing the length keeps text after an embedded NUL, which a plain C string would cut off.
    if (j.IsString()) return engine::Value(std::string(j.GetString(), j.GetStringLength()));
    // IsInt has to be asked before IsNumber, because RapidJSON's IsNumber is true for integers too
    // and ids would turn into doubles. An integer too large for an int falls through to the
    // double.
    if (j.IsInt()) return engine::Value(j.GetInt());
    if (j.IsNumber()) return engine::Value(j.GetDouble());
    if (j.IsBool()) return engine::Value(j.GetBool());
    return {};
}

// Every fixture file encrypted under its downloaded name in the data form, as the local server serves
// it, then loaded as data sync does.
class MasterFixtureTest : public master_test::MasterDataTest {
protected:
    MasterFixtureTest() {
        // The files must be in place before the managers load. With padded false, the JSON goes to
        // the writer with its exact byte count, unlike the string form that writeList uses by
        // default.
        for (const char* name : {"zelvak_list", "skill_list", "boss_skill_list", "dungeon_list",
                                 "player_level_list", "zelvak_level_list"})
            writeMasterFile(std::string("res/dat/") + name + ".dat",
                            readSource(std::string("devserver/data/master/") + name + ".json"),
                            /*padded=*/false);
        EXPECT_TRUE(Local::ZelvakDataManager::getInstance()->loadLocalData());
        EXPECT_TRUE(Local::SkillDataManager::getInstance()->loadLocalData());
        EXPECT_TRUE(Local::DungeonDataManager::getInstance()->loadLocalData());
        EXPECT_TRUE(Local::LevelDataManager::getInstance()->loadLocalData());
    }
    static const ZelvakBaseInfo* zelvak(int id) {
        return Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(id);
    }
};

TEST_F(MasterFixtureTest, CreaturesCoverEveryElementAndRaceAndTheirReferencesResolve) {
    const auto& zelvaks = Local::ZelvakDataManager::getInstance()->getZelvakBaseInfoList();
    ASSERT_GE(zelvaks.size(), 40u);
    const auto& skills = *Local::SkillDataManager::getInstance();
    const auto& levels = *Local::LevelDataManager::getInstance();
    std::set<int> elements, races, sizes;
    for (std::size_t i = 0; i < zelvaks.size(); ++i) {
        const ZelvakBaseInfo& z = zelvaks[i];
        SCOPED_TRACE("creature " + std::to_string(z.getId()));
        // Position and id are tied: index 0 must hold id 1, so inserting a creature in the middle
        // of the JSON means renumbering those after it.
        EXPECT_EQ(z.getId(), static_cast<int>(i) + 1) << "ids 1..N in file order";
        EXPECT_FALSE(z.getName().empty());
        // The sets gather what the loop sees and are compared for equality at the end, so an
        // unused value and an unexpected one both fail. A creature counts by its first element and
        // first race.
        elements.insert(z.getElement(0));
        races.insert(z.getRaces()[0]);
        sizes.insert(z.getDisplaySize());
        // -1 marks a creature without a skill. Comparing the id inside the returned record
        // confirms that it is that skill's own row.
        if (z.getSkillId() != -1) {
            EXPECT_EQ(skills.getSkillInfo(z.getSkillId()).mId, z.getSkillId());
        }
        if (z.getBossSkillId() != -1) {
            EXPECT_NE(skills.getBossSkillDescription(z.getBossSkillId()), "");
        }
        // The growth screens need a level row for every level up to the max.
        for (int level = 1; level <= z.getMaxLv(); ++level)
            ASSERT_NE(levels.getZelvakLevelInfo(z.getId(), level), nullptr) << "level " << level;
        EXPECT_EQ(levels.getLevel(&z, 0), 1);
        // Two billion still fits an int. The result must equal the creature's max level, which
        // also requires the table to reach that far.
        EXPECT_EQ(levels.getLevel(&z, 2000000000), z.getMaxLv());
        // The strict comparison demands growth: a max level of 1, or equal HP at both ends, would
        // fail.
        EXPECT_LT(z.getCurStatus(z.getHpMin(), z.getHpMax(), 1),
                  z.getCurStatus(z.getHpMin(), z.getHpMax(), z.getMaxLv()));

        // Creatures without an evolution stop here, so checks meant for every creature belong
        // above this line.
        if (z.getEvolutionZelvakId() == -1) continue;
        const auto* requirement =
            Local::ZelvakDataManager::getInstance()->getZelvakEvolutionRequirementInfo(z.getId());
        // The pointer is used right below, so a null must end the test here; ASSERT leaves the
        // whole test and not just this creature.
        ASSERT_NE(requirement, nullptr);
        ASSERT_NE(zelvak(requirement->getEvolutionZelvakId()), nullptr);
        EXPECT_FALSE(requirement->getMaterialZelvakIds().empty());
        for (int material : requirement->getMaterialZelvakIds())
            EXPECT_EQ(zelvak(material)->getRaces()[0], Zelvak::Race::Material);
    }
    EXPECT_EQ(elements, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(races, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2}));
    // The starters of the account creation, by element.
    for (auto [id, element] : {std::pair{1, 0}, {4, 1}, {7, 2}, {10, 3}, {13, 4}})
        EXPECT_EQ(zelvak(id)->getElement(0), element) << id;
}

TEST_F(MasterFixtureTest, OneSkillOfEachType) {
    const auto& skills = *Local::SkillDataManager::getInstance();
    for (int type = 1; type <= 12; ++type) {
        // The skill of type n is filed under id n, so one number serves as lookup key and expected
        // type. Boss skills follow the same rule for 1 to 10.
        const SkillInfo s = skills.getSkillInfo(type);
        EXPECT_EQ(s.mSkillType, type);
        EXPECT_FALSE(s.mParameters.empty()) << type;
        EXPECT_FALSE(s.mDescription.empty());
    }
    for (int type = 1; type <= 10; ++type)
        EXPECT_EQ(skills.createBossSkillInfo(type).mSkillType, type);
}

TEST_F(MasterFixtureTest, NormalWeekdayAndEventDungeons) {
    constexpr int kTutorial = 5;  // the tutorial's own dungeon, whose stage is free
    std::set<int> categories;
    for (const auto& d : Local::DungeonDataManager::getInstance()->getDungeonInfoList().records()) {
        categories.insert(d->getCategory());
        EXPECT_FALSE(d->getStages().empty()) << d->getId();
        for (const auto& s : d->getStages()) {
            // The tutorial's bound of -1 admits a cost of 0 but still rejects -1, the value a
            // stage gets when required_stamina is absent. Elsewhere the cost must be at least 1.
            EXPECT_GT(s->getRequiredStamina(), d->getCategory() == kTutorial ? -1 : 0);
            EXPECT_GT(s->getBattleCount(), 0);
        }
        if (d->getCategory() == Dungeon::Weekday) {
            EXPECT_NE(d->getPlayableWeekDay(), Dungeon::NoWeekday);
        }
    }
    // Comparing for equality keeps Event out of the master list; event dungeons arrive through the
    // special list below.
    EXPECT_EQ(categories, (std::set<int>{Dungeon::Normal, Dungeon::Weekday, kTutorial}));

    rapidjson::Document special;
    // Parse copies the strings it needs into the document, so the temporary text may go away after
    // this statement.
    special.Parse(readSource("devserver/data/special_dungeons.json").c_str());
    ASSERT_FALSE(special.HasParseError());
    const engine::Value value = toValue(special);
    Server::SPDungeonDataManager::getInstance()->updateSPDungeonList(value["dungeons"].asValueVector());
    const auto& events = Server::SPDungeonDataManager::getInstance()->getDungeonInfoList();
    ASSERT_GE(events.size(), 2u);
    for (const auto& d : events.records()) {
        // Equal pointers show that the helper hands out the special store's own record.
        EXPECT_EQ(Helper::getDungeonInfo(d->getId()), d.get());
        EXPECT_LT(d->getPlayableStartTime(), d->getPlayableEndTime());
        EXPECT_NE(d->getBonusType(), Dungeon::NoBonus);
        // The strict order also rejects a bonus without a term, whose times are both -1.
        EXPECT_LT(d->getBonusStartTime(), d->getBonusEndTime());
    }
}

TEST_F(MasterFixtureTest, PlayerLevelsRiseInOrder) {
    const auto& levels = Local::LevelDataManager::getInstance()->getUserLevelInfoList();
    ASSERT_GE(levels.size(), 100u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // Index i holds level i + 1, so a gap or a repeated level shifts the later rows and fails.
        EXPECT_EQ(levels[i].getLevel(), static_cast<int>(i) + 1);
        // Experience must rise strictly, because progress inside a level is measured against the
        // difference between neighbouring rows. Cost and stamina may stay the same from one level
        // to the next.
        EXPECT_GT(levels[i].getExp(), levels[i - 1].getExp());
        EXPECT_GE(levels[i].getCost(), levels[i - 1].getCost());
        EXPECT_GE(levels[i].getStamina(), levels[i - 1].getStamina());
    }
}

}  // namespace
