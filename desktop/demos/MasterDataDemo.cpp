/*
 * Loads the master data and prints a summary of it as one text label. Missing files are first
 * written, encrypted, from the JSON fixtures, and then the creature, skill, dungeon and level
 * managers load. The text is built from their records from top to bottom, and the scene is made
 * last, around the finished string. A load that fails is logged and the screen is still shown.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace demos {

namespace {

namespace Local = Fenwaro::Data::Local;
namespace Paths = Fenwaro::DLResourcesPath;

// Master files not downloaded yet are made from the local server's fixture, encrypted as it serves them.
void seedMissingMasterFiles() {
    // Pairs the path where each file is stored with the name of its JSON fixture, without the
    // extension.
    const std::pair<std::string, const char*> files[] = {
        {Paths::getZelvakDataFilePath(), "zelvak_list"},
        {Paths::getSkillDataFilePath(), "skill_list"},
        {Paths::getBossSkillDataFilePath(), "boss_skill_list"},
        {Paths::getDungeonDataFilePath(), "dungeon_list"},
        {Paths::getUserLevelDataFilePath(), "player_level_list"},
        {Paths::getZelvakLevelDataFilePath(), "zelvak_level_list"},
    };
    const auto& store = *Keltra::FileUtils::getInstance();
    for (const auto& [path, stem] : files) {
        if (store.isExistFileInWD(path)) continue;
        std::ifstream in(std::string(FENWARO_SOURCE_DIR "/devserver/data/master/") + stem + ".json",
                         std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A fixture that cannot be opened also reads as empty text, so it is skipped here and no
        // empty file is stored that would count as present next time.
        if (text.empty()) continue;
        if (!store.saveDataToFileWithBlowfish(path, Paths::getDataFileBFKey(), text.data(), text.size()))
            engine::log(engine::LogLevel::Warning, "demo: cannot write " + path);
    }
}

// Text beyond 255 bytes is cut off. The values go through C variable arguments, so pass only plain
// types that match the pattern, such as c_str() for %s and size_t for %zu.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

}  // namespace

// The master data loaded as data sync loads it: counts, a creature's growth, and what each dungeon's
// first stage costs today with the bonuses of the clock's weekday.
engine::Scene* makeMasterDataDemo() {
    // Has to come before the loads below, which would otherwise find nothing on a first run.
    seedMissingMasterFiles();
    auto* zelvaks = Local::ZelvakDataManager::getInstance();
    // Creatures are loaded only if none are there yet, while the three managers below load again
    // each time the demo is opened.
    if (zelvaks->getZelvakCount() == 0 && !zelvaks->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no creature data");
    auto* skills = Local::SkillDataManager::getInstance();
    if (!skills->loadLocalData()) engine::log(engine::LogLevel::Warning, "demo: no skill data");
    auto* dungeons = Local::DungeonDataManager::getInstance();
    if (!dungeons->loadLocalData()) engine::log(engine::LogLevel::Warning, "demo: no dungeon data");
    auto* levels = Local::LevelDataManager::getInstance();
    if (!levels->loadLocalData()) engine::log(engine::LogLevel::Warning, "demo: no level data");

    std::string text =
        format("モンスター %zu体 / スキル %zu / リーダースキル %zu\n", zelvaks->getZelvakCount(),
               skills->getSkillCount(), skills->getBossSkillCount());
    text += format("ダンジョン %zu / プレイヤーレベル %zu / 成長表 %zu行\n\n",
                   dungeons->getDungeonInfoList().size(), levels->getUserLevelInfoList().size(),
                   levels->getZelvakLevelInfoList().size());
    for (int id : {1, 2, 3}) {
        const Fenwaro::Data::ZelvakBaseInfo* z = zelvaks->getZelvakBaseInfo(id);
        // An id that the master data does not have simply gets no line.
        if (!z) continue;
        // The same minimum and maximum HP are evaluated twice, at level 1 and at the creature's
        // highest level, to show both ends of its growth.
        text += format("%s  HP Lv1 %d / Lv%d %d  (%s, %d ターン)\n", z->getName().c_str(),
                       z->getCurStatus(z->getHpMin(), z->getHpMax(), 1), z->getMaxLv(),
                       z->getCurStatus(z->getHpMin(), z->getHpMax(), z->getMaxLv()),
                       z->getSkillName().c_str(), z->getSkillTurn());
    }
    const engine::Clock& clock = engine::clock();
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    // tm_wday counts from 0 for Sunday, so the names must start with Sunday: 3 gives the fourth
    // entry, Wednesday.
    text += format("\n今日は%s曜日\n", kDays[clock.localTime(clock.epochSeconds()).tm_wday]);
    for (const auto& d : dungeons->getDungeonInfoList().records()) {
        // front() on an empty list is undefined, so a dungeon without stages is passed over.
        if (d->getStages().empty()) continue;
        const Fenwaro::Data::StageInfo& first = *d->getStages().front();
        // The helper gives the cost with today's bonus applied. The mark for half is added
        // whenever that differs from the stage's own cost: a stage of 10 that costs 5 today gets
        // it, one that still costs 10 does not.
        const int now = Fenwaro::Data::Helper::getStaminaConsideredBonusType(d->getId(), first.getId());
        text += format("%s  スタミナ %d%s\n", d->getName().c_str(), now,
                       now != first.getRequiredStamina() ? " (半分)" : "");
    }

    engine::Scene* scene = engine::Scene::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create({24, 28, 48, 255}));
    // The width leaves 30 free on either side, matching the x position set below.
    engine::Label* label =
        engine::Label::createWithTTF(text, "fonts/mplus-1c-heavy.ttf", 26, {win.width - 60, 0});
    // Anchored at the top left corner, so more text extends downwards and the first line stays in
    // place.
    label->setAnchorPoint({0, 1});
    label->setPosition(30, win.height - 40);
    scene->addChild(label);
    return scene;
}

}  // namespace demos
